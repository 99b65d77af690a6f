/*
 * Turns an errno value into text for the user. A fixed list of common file and disk errors goes
 * through the string table first. Any other error takes the C library's text, translated by a
 * system locale for the loaded language when one is installed, or else its English text with the
 * number.
 */
#include "core/files/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

#include "core/files/LanguageLocale.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"

namespace {

// The texts of the errors a user meets on photos, folders and disks; empty for any other.
std::string TableText(int error) {
    // Each entry pairs a string id with the English text used by default.
    switch (error) {
        case EPERM: return UiString(62650, "Operation not permitted");
        case ENOENT: return UiString(62651, "No such file or directory");
        case EIO: return UiString(62652, "Input/output error");
        case ENOMEM: return UiString(62653, "Cannot allocate memory");
        case EACCES: return UiString(62654, "Permission denied");
        case EBUSY: return UiString(62655, "Device or resource busy");
        case EEXIST: return UiString(62656, "File exists");
        case EXDEV: return UiString(62657, "Invalid cross-device link");
        case ENOTDIR: return UiString(62658, "Not a directory");
        case EISDIR: return UiString(62659, "Is a directory");
        case EINVAL: return UiString(62660, "Invalid argument");
        case ENFILE: return UiString(62661, "Too many open files in system");
        case EMFILE: return UiString(62662, "Too many open files");
        case ETXTBSY: return UiString(62663, "Text file busy");
        case EFBIG: return UiString(62664, "File too large");
        case ENOSPC: return UiString(62665, "No space left on device");
        case EROFS: return UiString(62666, "Read-only file system");
        case ENAMETOOLONG: return UiString(62667, "File name too long");
        case ENOTEMPTY: return UiString(62668, "Directory not empty");
        case ELOOP: return UiString(62669, "Too many levels of symbolic links");
        case EDQUOT: return UiString(62670, "Disk quota exceeded");
        case EMLINK: return UiString(62671, "Too many links");
        case ENODEV: return UiString(62672, "No such device");
        case ENXIO: return UiString(62673, "No such device or address");
        case ESTALE: return UiString(62674, "Stale file handle");
        case EOVERFLOW: return UiString(62675, "Value too large for defined data type");
        case EOPNOTSUPP: return UiString(62676, "Operation not supported");
        case EAGAIN: return UiString(62677, "Resource temporarily unavailable");
        case EINTR: return UiString(62678, "Interrupted system call");
        case EBADF: return UiString(62679, "Bad file descriptor");
        default: return {};
    }
}

std::string CLibraryText(int error, const char* localeName) {
    // When no locale of that name is installed, newlocale fails and the caller gets empty text.
    const locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, localeName, static_cast<locale_t>(0));
    if (!locale)
        return {};
    std::string text = strerror_l(error, locale);
    freelocale(locale);
    return text;
}

}  // namespace

std::string SystemReasonText(int errorNumber) {
    // 0 means no error, so there is no reason to give.
    if (errorNumber == 0)
        return {};
    if (std::string text = TableText(errorNumber); !text.empty())
        return text;
    const std::string english = CLibraryText(errorNumber, "C");
    const QLocale language = LanguageLocale();
    // For English or the C locale, the C library's own text is already right.
    if (language.language() == QLocale::C || language.language() == QLocale::English)
        return english;
    // The system's translation, where its locale for the language is installed.
    const std::string name = language.name().toStdString();
    // Tries the spellings of a locale name, such as "de_DE.UTF-8", "de_DE.utf8" and "de_DE". A
    // text equal to the English one means that locale gives no translation, so the next spelling
    // is tried.
    for (const std::string& localeName : {name + ".UTF-8", name + ".utf8", name})
        if (const std::string text = CLibraryText(errorNumber, localeName.c_str()); !text.empty() && text != english)
            return text;
    // With no translation found, the default pattern gives "<English text> (system error 42)" for
    // error 42.
    return FillPlaceholders(UiString(62699, "%s (system error %s)"), {english, std::to_string(errorNumber)});
}

bool IsWantOfRoom(int errorNumber) {
    // A full disk and a spent quota both count, so running out of quota is treated as a lack of
    // room.
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}
