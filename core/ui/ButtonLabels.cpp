/*
 * Maps a message box's button or check-box id to its English label, its number in the string
 * table, and the text Qt holds a translation for. MsgBoxLabel and MsgBoxLabelStringId share one
 * table, searched by LabelOf. MsgBoxQtLabel uses its own switch and asks Qt's translator.
 */
#include "core/ui/ButtonLabels.h"

#include <QCoreApplication>

#include "platform/Messages.h"

namespace {

// Each button's or check box's number in the string table and its English.
struct ButtonLabel {
    int id;
    uint32_t number;
    const char* english;
};
constexpr ButtonLabel kLabels[] = {
    {IDOK, 9001, "OK"},
    {IDCANCEL, 9002, "Cancel"},
    {IDIGNORE, 9003, "&Ignore"},
    {IDRETRY, 9004, "&Retry"},
    {IDABORT, 9005, "&Abort"},
    {kMsgBoxHelpId, 9006, "&Help"},
    {IDYES, 9007, "&Yes"},
    {IDNO, 9008, "&No"},
    {IDCONTINUE_EMB, 9009, "&Continue"},
    {EMB_RESULT_DONTASK, 9010, "Don't ask me again"},
    {EMB_RESULT_DONTTELL, 9011, "Don't tell me again"},
    {IDYESTOALL, 9012, "Yes to &All"},
    {IDNOTOALL, 9013, "No to A&ll"},
};

const ButtonLabel* LabelOf(int id) {
    // This is a linear scan of the thirteen entries. An id missing from the table yields null, so
    // MsgBoxLabel answers an empty string and MsgBoxLabelStringId answers 0.
    for (const ButtonLabel& label : kLabels)
        if (label.id == id)
            return &label;
    return nullptr;
}

}  // namespace

std::string MsgBoxLabel(int id) {
    const ButtonLabel* label = LabelOf(id);
    return label ? label->english : "";
}

uint32_t MsgBoxLabelStringId(int id) {
    const ButtonLabel* label = LabelOf(id);
    return label ? label->number : 0;
}

std::string MsgBoxQtLabel(int id) {
    // The texts Qt's standard buttons are translated by.
    const char* context = "QPlatformTheme";
    const char* source = nullptr;
    // Only ids that have a Qt button text are listed, so EMB_RESULT_DONTASK and
    // EMB_RESULT_DONTTELL fall to the default. The sources keep Qt's own ampersands, which differ
    // from the table's English, as in N&o to All against No to A&ll.
    switch (id) {
        case IDOK:
            source = "OK";
            break;
        case IDCANCEL:
            source = "Cancel";
            break;
        case IDIGNORE:
            source = "Ignore";
            break;
        case IDRETRY:
            source = "Retry";
            break;
        case IDABORT:
            source = "Abort";
            break;
        case kMsgBoxHelpId:
            source = "Help";
            break;
        case IDYES:
            source = "&Yes";
            break;
        case IDNO:
            source = "&No";
            break;
        case IDYESTOALL:
            source = "Yes to &All";
            break;
        case IDNOTOALL:
            source = "N&o to All";
            break;
        case IDCONTINUE_EMB:
            context = "QWizard";  // the standard buttons have no Continue; the wizard's has
            source = "Continue";
            break;
        default:
            return {};
    }
    const QString translated = QCoreApplication::translate(context, source);
    // QCoreApplication::translate returns the source text when no translation is loaded. An
    // unchanged result therefore gives the same empty string as an id outside the switch.
    return translated == QLatin1String(source) ? std::string() : translated.toStdString();
}
