// The four entry points of libzelctrl.so. Registering writes the file-manager actions that run
// the helper beside the library; unregistering removes them.
#include <dlfcn.h>
#include <strings.h>

#include <array>
#include <filesystem>

#include "core/files/FileManagerActions.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Registry.h"
#include "shellext/ZELctrlMenu.h"

using namespace zelctrl;

namespace {

// Store values of this many bytes or more are not read as text, and the built-in text is used
// instead.
constexpr size_t kMenuTextReadLimit = 512;
constexpr std::array<const char*, 3> kBuiltInTexts = {
    " &Copy to Photo Organizer", " Copy to &Photo Protector", " Copy to &Background Music"};
constexpr std::array<const char*, 3> kMenuTextValues = {"mnu1", "mnu2", "mnu3"};

// The class object DllGetClassObject hands out. CreateInstance gives each caller a new menu with
// one reference, and LockServer counts locks that keep DllCanUnloadNow from answering S_OK.
class CZELctrlFactory final : public IZELClassFactory {
public:
    HRESULT CreateInstance(IZELctrlMenu** menu) override {
        if (!menu)
            return E_FAIL;
        *menu = new CZELctrlMenu;
        return S_OK;
    }
    HRESULT LockServer(bool lock) override {
        CZELctrlMenu::s_locks += lock ? 1 : -1;
        return S_OK;
    }
};

// A menu text as a file manager shows it: no leading blanks, no accelerator marks.
std::string PlainText(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone & is dropped, && keeps one &, and a & at the very end is kept: A&&B becomes A&B,
        // and &Copy becomes Copy.
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] != '&')
                continue;
            ++i;  // "&&" is a plain "&"
        }
        plain += text[i];
    }
    const size_t start = plain.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : plain.substr(start);
}

// Each text comes from the shared store when it is present, not empty and shorter than the limit;
// otherwise it comes from the built-in list. Either way it is made plain.
std::array<std::string, 3> MenuTexts() {
    std::array<std::string, 3> texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string text;
        if (auto value = platform::Registry::User().ReadValue(kSharedKeyRoot, kSharedKeyPath,
                                                              kMenuTextValues[i]))
            if (value->data.size() < kMenuTextReadLimit)
                text = value->AsString();
        texts[i] = PlainText(text.empty() ? kBuiltInTexts[i] : text);
    }
    return texts;
}

// The folder this library was loaded from: the program folder the helper lives in.
std::string LibraryFolder() {
    Dl_info info{};
    // dladdr on one of this library's own functions finds the file it was loaded from. canonical
    // resolves links, so the folder is where the file really lies, with a trailing slash for file
    // names to follow.
    if (!dladdr(reinterpret_cast<void*>(&MenuTexts), &info) || !info.dli_fname)
        return {};
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : path.parent_path().string() + "/";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    // S_OK only when no menu object is alive and no lock is held; the helper closes the library
    // only then.
    return CZELctrlMenu::s_objects == 0 && CZELctrlMenu::s_locks == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const char* clsid,
                                                                             void** factory) {
    static CZELctrlFactory s_factory;
    if (!factory)
        return E_FAIL;
    *factory = nullptr;
    // The factory was cleared before this check, so a caller sees null on every failure after the
    // argument test. The class name is compared without regard to case.
    if (!clsid || strcasecmp(clsid, CLSID_ZELctrlMenu) != 0)
        return CLASS_E_CLASSNOTAVAILABLE;
    *factory = static_cast<IZELClassFactory*>(&s_factory);
    return S_OK;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    // An empty folder means the library's own path could not be found, and no actions are written.
    const std::string folder = LibraryFolder();
    if (folder.empty())
        return SELFREG_E_CLASS;
    return WriteFileManagerActions(folder, MenuTexts()) ? S_OK : SELFREG_E_CLASS;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    // Succeeds only when RemoveFileManagerActions answers an empty result.
    return RemoveFileManagerActions().empty() ? S_OK : SELFREG_E_CLASS;
}
