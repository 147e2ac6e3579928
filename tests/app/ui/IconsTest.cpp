// The program's icons fill the size a button asks for, whichever set they come from.

#include "app/ui/Icons.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The width and height of the part of the image that is drawn on.
QSize drawnExtent(const QImage& image)
{
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                drawn |= QRect(x, y, 1, 1);
    return drawn.size();
}

TEST(Icons, EveryIconFillsTheSizeItIsAskedFor)
{
    for (int size : {16, 22, 32, 48}) {
        for (int id = 0; id < kAppIconCount; ++id) {
            const QPixmap picture = appIcon(AppIcon(id)).pixmap(QSize(size, size));
            EXPECT_EQ(picture.size(), QSize(size, size)) << "icon " << id;
            const QImage image = picture.toImage();
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "icon " << id << " at " << size << ": a clear background";
            const QSize extent = drawnExtent(image);
            EXPECT_GE(std::max(extent.width(), extent.height()), size * 3 / 4) << "icon " << id << " at " << size;
        }
    }
}

} // namespace
