/*
 * Supplies each AppIcon either from the desktop theme, using freedesktop.org names, or from
 * DrawnIcon, an icon engine that paints it in code. appIcon uses the theme only when the theme has
 * every icon, which is checked once and cached, so the program never mixes the two sets. It
 * returns a null icon when no GUI application exists. DrawnIcon maps a 24 by 24 unit grid onto the
 * largest centred square of the requested rectangle. It paints disabled icons at reduced opacity,
 * and its helpers draw the shared shapes: disc, sheet, folder and arrow.
 */
#include "app/ui/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// The desktop theme's name of each icon (freedesktop.org naming).
const char* themeName(AppIcon id)
{
    // The empty name at the end is reached only for a value outside these cases.
    switch (id) {
    case AppIcon::Yes: return "dialog-ok";
    case AppIcon::No: return "dialog-cancel";
    case AppIcon::NewProject: return "document-new";
    case AppIcon::Open: return "document-open";
    case AppIcon::Exit: return "application-exit";
    case AppIcon::Settings: return "preferences-system";
    case AppIcon::Help: return "help-browser";
    case AppIcon::Save: return "document-save";
    case AppIcon::Back: return "go-previous";
    case AppIcon::Forward: return "go-next";
    case AppIcon::Folder: return "folder-open";
    // Play and PlayOff share a theme icon, while PlayOn uses a speaker icon.
    case AppIcon::Play:
    case AppIcon::PlayOff: return "media-playback-start";
    case AppIcon::PlayOn: return "audio-volume-high";
    case AppIcon::Stop: return "media-playback-stop";
    case AppIcon::Add: return "list-add";
    case AppIcon::Remove: return "list-remove";
    case AppIcon::Up: return "go-up";
    case AppIcon::Down: return "go-down";
    case AppIcon::Report: return "x-office-document";
    case AppIcon::Card: return "media-flash";
    case AppIcon::Erase: return "edit-clear";
    case AppIcon::Warning: return "dialog-warning";
    case AppIcon::Information: return "dialog-information";
    }
    return "";
}

// These colours are used only by the drawn set. kInk serves for outlines and dark glyphs, and
// kPaper for light fills and holes.
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kRed(0xd3, 0x3b, 0x3b);
const QColor kBlue(0x1f, 0x6f, 0xb8);
const QColor kAmber(0xe8, 0xa3, 0x17);
const QColor kInk(0x37, 0x47, 0x4f);
const QColor kPaper(0xfa, 0xfa, 0xfa);

// The program's own icons, drawn on a grid of 24 x 24 units at whatever size is asked.
class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(AppIcon id) : m_id(id) {}
    // The only state an engine carries is the id, so a clone needs nothing more.
    QIconEngine* clone() const override { return new DrawnIcon(m_id); }
    // The pixmap starts transparent, so only the painted shape covers whatever lies behind the
    // icon.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return picture;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // With a 48 by 32 rectangle, side is 32, so the origin moves 8 to the right and each grid
        // unit becomes 32/24, about 1.33 pixels.
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 24.0, side / 24.0);
        // Only the Disabled mode changes the drawing, by lowering its opacity; other modes and the
        // state are ignored.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        draw(*painter);
        // Restoring undoes the translation, scale, opacity, pen and brush, so the caller's painter
        // is left as it was.
        painter->restore();
    }

private:
    // A filled circle 21 units across, centred on the grid at (12, 12).
    static void disc(QPainter& p, const QColor& colour)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    }
    static void stroke(QPainter& p, const QColor& colour, qreal width, const QPainterPath& path)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    static void fill(QPainter& p, const QColor& colour, const QPainterPath& path)
    {
        // The outline is a darker shade of the fill colour, using Qt's factor of 130.
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(colour);
        p.drawPath(path);
    }
    static QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
    {
        QPainterPath path;
        for (const QPointF& point : points)
            path.elementCount() == 0 ? path.moveTo(point) : path.lineTo(point);
        if (closed)
            path.closeSubpath();
        return path;
    }
    static void glyph(QPainter& p, const QColor& colour, const QString& text, const QRectF& box)
    {
        // The 15-pixel size is given in grid units, so the letter scales with the icon. It uses
        // the application font, made bold.
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, text);
    }
    static void sheet(QPainter& p)
    {
        // A page with a folded corner at the top right, between x 15 and 20.
        fill(p, kPaper, polyline({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}, true));
        stroke(p, kInk, 1, polyline({{15, 2}, {15, 7}, {20, 7}}));
    }
    static void folder(QPainter& p)
    {
        fill(p, kAmber, polyline({{2, 5}, {9, 5}, {11, 7}, {22, 7}, {22, 20}, {2, 20}}, true));
        // The lighter front flap is drawn over the back of the folder.
        fill(p, kAmber.lighter(120), polyline({{2, 20}, {5, 11}, {22, 11}, {22, 20}}, true));
    }
    // At 0 degrees the arrow points right, and it turns about the grid centre. Because Qt's y axis
    // runs downward, a positive angle turns it clockwise: 90 points down, -90 points up and 180
    // points left.
    static QPainterPath arrow(qreal angleDegrees)
    {
        QTransform turn;
        turn.translate(12, 12).rotate(angleDegrees).translate(-12, -12);
        return turn.map(polyline({{4, 10}, {13, 10}, {13, 5}, {21, 12}, {13, 19}, {13, 14}, {4, 14}}, true));
    }

    void draw(QPainter& p) const
    {
        switch (m_id) {
        case AppIcon::Yes:
            disc(p, kGreen);
            stroke(p, Qt::white, 2.6, polyline({{7, 12.5}, {10.5, 16}, {17, 8.5}}));
            break;
        case AppIcon::No:
            disc(p, kRed);
            stroke(p, Qt::white, 2.6, polyline({{8, 8}, {16, 16}}));
            stroke(p, Qt::white, 2.6, polyline({{16, 8}, {8, 16}}));
            break;
        case AppIcon::NewProject:
            sheet(p);
            stroke(p, kGreen, 2.6, polyline({{12.5, 11}, {12.5, 19}}));
            stroke(p, kGreen, 2.6, polyline({{8.5, 15}, {16.5, 15}}));
            break;
        case AppIcon::Open:
        case AppIcon::Folder:
            folder(p);
            break;
        case AppIcon::Exit:
            stroke(p, kInk, 2, polyline({{11, 6}, {11, 3}, {3, 3}, {3, 21}, {11, 21}, {11, 18}}));
            fill(p, kRed, arrow(0));
            break;
        case AppIcon::Settings: {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // Eight teeth, one every 45 degrees, each reaching from 11 to 6 units out from the
            // centre. The body circle of radius 8 then covers their inner ends, and a
            // paper-coloured hole of radius 3.5 is cut in the middle.
            for (int tooth = 0; tooth < 8; ++tooth) {
                p.save();
                p.translate(12, 12);
                p.rotate(tooth * 45);
                p.drawRect(QRectF(-2, -11, 4, 5));
                p.restore();
            }
            p.drawEllipse(QRectF(4, 4, 16, 16));
            p.setBrush(kPaper);
            p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
            break;
        }
        case AppIcon::Help:
            disc(p, kBlue);
            glyph(p, Qt::white, "?", QRectF(0, 0, 24, 24));
            break;
        case AppIcon::Save:
            fill(p, kBlue, polyline({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}, true));
            p.setPen(Qt::NoPen);
            p.setBrush(kPaper);
            p.drawRect(QRectF(6, 3, 10, 6));
            p.drawRect(QRectF(6, 13, 12, 8));
            break;
        case AppIcon::Back: fill(p, kGreen, arrow(180)); break;
        case AppIcon::Forward: fill(p, kGreen, arrow(0)); break;
        case AppIcon::Up: fill(p, kBlue, arrow(-90)); break;
        case AppIcon::Down: fill(p, kBlue, arrow(90)); break;
        case AppIcon::Play:
        case AppIcon::PlayOff: fill(p, kGreen, polyline({{6, 3}, {20, 12}, {6, 21}}, true)); break;
        case AppIcon::PlayOn:
            fill(p, kGreen, polyline({{2, 9}, {6, 9}, {12, 3}, {12, 21}, {6, 15}, {2, 15}}, true));
            stroke(p, kGreen, 2, polyline({{15, 8.5}, {16.5, 12}, {15, 15.5}}));
            stroke(p, kGreen, 2, polyline({{18.5, 5.5}, {21, 12}, {18.5, 18.5}}));
            break;
        case AppIcon::Stop:
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2.5, 2.5);
            break;
        case AppIcon::Add:
            stroke(p, kGreen, 4, polyline({{12, 3.5}, {12, 20.5}}));
            stroke(p, kGreen, 4, polyline({{3.5, 12}, {20.5, 12}}));
            break;
        case AppIcon::Remove: stroke(p, kRed, 4, polyline({{3.5, 12}, {20.5, 12}})); break;
        case AppIcon::Report:
            sheet(p);
            for (qreal y : {10.0, 13.5, 17.0})
                stroke(p, kBlue, 1.6, polyline({{8, y}, {17, y}}));
            break;
        case AppIcon::Card:
        case AppIcon::Erase:
            // This is the same outline as sheet(), but filled blue, with three amber contacts
            // along the top.
            fill(p, kBlue, polyline({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}, true));
            p.setPen(Qt::NoPen);
            p.setBrush(kAmber);
            for (qreal x : {7.0, 10.0, 13.0})
                p.drawRect(QRectF(x, 4, 2, 4));
            // Erase is the card with a red cross drawn over it.
            if (m_id == AppIcon::Erase) {
                stroke(p, kRed, 3, polyline({{8.5, 12}, {16.5, 20}}));
                stroke(p, kRed, 3, polyline({{16.5, 12}, {8.5, 20}}));
            }
            break;
        case AppIcon::Warning:
            fill(p, kAmber, polyline({{12, 2}, {23, 21.5}, {1, 21.5}}, true));
            glyph(p, kInk, "!", QRectF(0, 6, 24, 16));
            break;
        case AppIcon::Information:
            disc(p, kBlue);
            glyph(p, Qt::white, "i", QRectF(0, 0, 24, 24));
            break;
        }
    }

    AppIcon m_id;
};

// One set for every icon: the desktop theme's when it has them all, else the program's own.
bool themeHasEveryIcon()
{
    // The check runs once, on the first call; a theme change later in the run is not seen.
    static const bool hasAll = [] {
        // Every value from 0 to kAppIconCount - 1 is treated as an AppIcon. If the theme lacks
        // even one name, such as "media-flash", the whole drawn set is used, Save included.
        for (int id = 0; id < kAppIconCount; ++id)
            if (!QIcon::hasThemeIcon(themeName(AppIcon(id))))
                return false;
        return true;
    }();
    return hasAll;
}

} // namespace

QIcon drawnIcon(AppIcon id) { return QIcon(new DrawnIcon(id)); }

QIcon appIcon(AppIcon id)
{
    // QIcon needs a QGuiApplication. With none, or with only a QCoreApplication, a null icon is
    // returned.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return themeHasEveryIcon() ? QIcon::fromTheme(themeName(id)) : drawnIcon(id);
}
