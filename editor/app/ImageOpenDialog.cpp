/*
 * Turns Qt's non-native file dialog into the editor's open dialog: the constructor converts the
 * filter string, adds a preview label to the dialog's grid and hooks selection changes. Each
 * change bumps a shared generation counter, clears the label and queues a decode on the global
 * thread pool. The result travels back to the GUI thread and is shown only if no newer selection
 * or the destructor has bumped the counter meanwhile. Choose runs the dialog modally and returns
 * the first selected path.
 */
#include "editor/app/ImageOpenDialog.h"

#include <QGridLayout>
#include <QPointer>
#include <QCoreApplication>
#include <QThreadPool>

#include "editor/strings/ImagerStrings.h"
#include "editor/app/PreviewDecoder.h"

namespace imager {

namespace {

constexpr QSize kPreviewSize(182, 194);

}  // namespace

QStringList NameFiltersOf(const std::string& windowsFilter) {
    QStringList parts = QString::fromStdString(windowsFilter).split('|');
    QStringList filters;
    // Entries come in text/pattern pairs. The i + 1 guard skips a lone trailing text, and an empty
    // text ends the list, so "Pictures (*.jpg;*.png)|*.jpg;*.png|All|*.*||" gives "Pictures (*.jpg
    // *.png)" and "All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt reads the patterns from the parentheses: the label's own list gives way to them.
        const QString label = parts[i].section('(', 0, 0).trimmed();
        filters << label + " (" + patterns + ")";
    }
    return filters;
}

CImageOpenDialog::CImageOpenDialog(const std::string& folder, QWidget* parent)
    : QFileDialog(parent), m_generation(std::make_shared<std::atomic<int>>(0)) {
    // Without the native dialog, layout() is the QGridLayout that the preview joins below.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(QString::fromStdString(ImagerString(IDS_OPEN_TITLE)));
    setNameFilters(NameFiltersOf(ImagerString(IDS_OPEN_FILTER)));
    if (!folder.empty())
        setDirectory(QString::fromStdString(folder));
    m_preview = new QLabel(this);
    m_preview->setObjectName("preview");
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setWordWrap(true);  // the reason a file shows no picture
    m_preview->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(this, &QFileDialog::currentChanged, this, &CImageOpenDialog::OnSelectionChanged);
}

CImageOpenDialog::~CImageOpenDialog() {
    // Bumping the counter strands every decode still running. The workers hold the counter by
    // shared_ptr, so it outlives the dialog.
    ++*m_generation;
}

void CImageOpenDialog::OnSelectionChanged(const QString& path) {
    const int generation = ++*m_generation;
    // Whatever was shown belonged to the file selected before.
    m_preview->clear();
    const std::shared_ptr<std::atomic<int>> current = m_generation;
    QPointer<QLabel> preview(m_preview);
    // A box 4 pixels smaller each way: 178 by 190.
    const QSize box = kPreviewSize - QSize(4, 4);
    QThreadPool::globalInstance()->start([path, generation, current, preview, box] {
        std::string reason;
        QImage picture = DecodePreview(path.toStdString(), box, reason);
        // The counter is checked here so a stale result skips the queued hop. It is checked again
        // on the GUI thread, where a newer selection may have arrived meanwhile. No picture and no
        // reason means a folder, which shows nothing.
        if (*current != generation || (picture.isNull() && reason.empty()))
            return;
        // Delivered on the GUI thread, where the label may be asked whether it still exists.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [preview, picture, reason, current, generation] {
                if (!preview || *current != generation)
                    return;
                if (picture.isNull())
                    preview->setText(QString::fromStdString(reason));
                else
                    preview->setPixmap(QPixmap::fromImage(picture));
            },
            Qt::QueuedConnection);
    });
}

std::optional<std::string> CImageOpenDialog::Choose() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    return selectedFiles().front().toStdString();
}

}  // namespace imager
