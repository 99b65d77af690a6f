/*
 * Builds the header shared by the Create settings dialogs from an AlbumHeader: a 24-by-24 icon,
 * the name and path labels, a settings button drawn from the skin picture or as text, and the bold
 * remark beneath.
 */
#include "create/AlbumHeaderPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ImageButton.h"
#include "create/CreateStrings.h"
#include "core/ui/UiText.h"

CAlbumHeaderPanel::CAlbumHeaderPanel(QWidget* parent, const AlbumHeader& album) : QWidget(parent) {
    // Registers the create texts so the remark's id is in the table before LoadResString reads it
    // below.
    zel::RegisterCreateStrings();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* iconLabel = new QLabel(this);
    iconLabel->setFixedSize(24, 24);
    if (!album.icon.isNull())
        iconLabel->setPixmap(QPixmap::fromImage(MaskSkinTransparent(album.icon)));
    top->addWidget(iconLabel, 0, Qt::AlignTop);
    auto* labels = new QVBoxLayout;
    auto* name = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62268, "Selected Album: %s"), {album.name})), this);
    name->setObjectName("1044");
    labels->addWidget(name);
    auto* where = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62269, "Path: %s"), {album.path})), this);
    where->setObjectName("1045");
    labels->addWidget(where);
    top->addLayout(labels, 1);
    auto* settings = new QPushButton(this);
    settings->setObjectName("1074");
    settings->setToolTip(UiText(62271, "Setting"));
    if (album.settingsImage.isNull()) {
        settings->setText(UiText(62232, "Setting..."));
    } else {
        settings->setIcon(QIcon(QPixmap::fromImage(MaskSkinTransparent(album.settingsImage))));
        settings->setIconSize(album.settingsImage.size());
        settings->setFlat(true);
    }
    // The lambda holds its own copy of openSettings, so the AlbumHeader need not outlive the
    // panel. An empty function makes the click do nothing.
    connect(settings, &QPushButton::clicked, this, [command = album.openSettings] {
        if (command)
            command();
    });
    top->addWidget(settings, 0, Qt::AlignTop);
    layout->addLayout(top);
    auto* remark = new QLabel(QString::fromStdString(LoadResString(zel::IDS_SETTINGS_REMARK)), this);
    QFont bold("Arial");
    bold.setPixelSize(14);
    bold.setBold(true);
    remark->setFont(bold);
    remark->setWordWrap(true);
    layout->addWidget(remark);
}
