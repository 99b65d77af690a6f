#include "core/ui/ButtonLabels.h"

#include <QCoreApplication>

#include "platform/Messages.h"

std::string MsgBoxLabel(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDIGNORE:
            return "&Ignore";
        case IDRETRY:
            return "&Retry";
        case IDABORT:
            return "&Abort";
        case kMsgBoxHelpId:
            return "&Help";
        case IDYES:
            return "&Yes";
        case IDNO:
            return "&No";
        case IDCONTINUE_EMB:
            return "&Continue";
        case EMB_RESULT_DONTASK:
            return "Don't ask me again";
        case EMB_RESULT_DONTTELL:
            return "Don't tell me again";
        case IDYESTOALL:
            return "Yes to &All";
        case IDNOTOALL:
            return "No to A&ll";
        default:
            return "";
    }
}

uint32_t MsgBoxLabelStringId(int id) {
    switch (id) {
        case IDOK:
            return 9001;
        case IDCANCEL:
            return 9002;
        case IDIGNORE:
            return 9003;
        case IDRETRY:
            return 9004;
        case IDABORT:
            return 9005;
        case kMsgBoxHelpId:
            return 9006;
        case IDYES:
            return 9007;
        case IDNO:
            return 9008;
        case IDCONTINUE_EMB:
            return 9009;
        case EMB_RESULT_DONTASK:
            return 9010;
        case EMB_RESULT_DONTTELL:
            return 9011;
        case IDYESTOALL:
            return 9012;
        case IDNOTOALL:
            return 9013;
        default:
            return 0;
    }
}

std::string MsgBoxQtLabel(int id) {
    // The texts Qt's standard buttons are translated by.
    const char* context = "QPlatformTheme";
    const char* source = nullptr;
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
    return translated == QLatin1String(source) ? std::string() : translated.toStdString();
}
