#include "app/ui/Icons.h"

#include <QApplication>
#include <QStyle>

QIcon appIcon(AppIcon id)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QStyle* style = QApplication::style();
    switch (id) {
    case AppIcon::Yes: return style->standardIcon(QStyle::SP_DialogYesButton);
    case AppIcon::No: return style->standardIcon(QStyle::SP_DialogNoButton);
    case AppIcon::NewProject: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case AppIcon::Open: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case AppIcon::Exit: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case AppIcon::Settings: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case AppIcon::Help: return style->standardIcon(QStyle::SP_DialogHelpButton);
    case AppIcon::Save: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case AppIcon::Back: return style->standardIcon(QStyle::SP_ArrowBack);
    case AppIcon::Forward: return style->standardIcon(QStyle::SP_ArrowForward);
    case AppIcon::Folder: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case AppIcon::Play:
    case AppIcon::PlayOff: return style->standardIcon(QStyle::SP_MediaPlay);
    case AppIcon::PlayOn: return style->standardIcon(QStyle::SP_MediaVolume);
    case AppIcon::Stop: return style->standardIcon(QStyle::SP_MediaStop);
    case AppIcon::Add: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case AppIcon::Remove: return style->standardIcon(QStyle::SP_TrashIcon);
    case AppIcon::Up: return style->standardIcon(QStyle::SP_ArrowUp);
    case AppIcon::Down: return style->standardIcon(QStyle::SP_ArrowDown);
    case AppIcon::Report: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case AppIcon::Card: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case AppIcon::Erase: return style->standardIcon(QStyle::SP_DialogDiscardButton);
    case AppIcon::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case AppIcon::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}
