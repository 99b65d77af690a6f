/*
 * Tests the file manager menu object and the helper that hand a selection of paths over through
 * the shared registry key: Initialize checks each path, and InvokeCommand writes them as a
 * "|"-ended list into the value its command offset picks. The fixture builds one folder holding a
 * plain file, a subfolder, a hidden file, a name with "|", a name that is no UTF-8 and links to a
 * folder and a file. Further tests load the library by dlopen to reach its class factory, unload
 * rule and the action files it registers, and run RunFileManagerHelper with callbacks that record
 * starts and warnings instead of acting.
 */
#include "shellext/ZELctrlMenu.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/files/FileManagerActions.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"
#include "platform/UserDataFolders.h"
#include "shellext/FileManagerHelper.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;
using namespace zelctrl;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// Reads a value of the shared key; the tests take an empty result as nothing handed over.
std::string Shared(const char* name) {
    return ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, name);
}

// A menu object as the file manager's helper makes it, released at the end.
struct Menu {
    // Release, not delete, ends each object, and the destructor does it even when an ASSERT leaves
    // the test early.
    CZELctrlMenu* object = new CZELctrlMenu;
    ~Menu() { object->Release(); }
    CZELctrlMenu* operator->() const { return object; }
};

class ZELctrl : public ::testing::Test {
protected:
    // Each test starts without the values earlier tests wrote. The folder holds one entry for each
    // way a path can be refused or handled apart.
    void SetUp() override {
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        folder_ = testenv::MakeTempFolder("selection");
        WriteFile(folder_ + "/a.jpg", "a");
        WriteFile(folder_ + "/trip/b.jpg", "b");
        WriteFile(folder_ + "/.hidden.jpg", "h");
        WriteFile(folder_ + "/pipe|name.jpg", "p");
        WriteFile(folder_ + "/caf\xe9.jpg", "c");
        // Both links point at full paths inside the folder.
        fs::create_directory_symlink(folder_ + "/trip", folder_ + "/linked trip");
        fs::create_symlink(folder_ + "/a.jpg", folder_ + "/linked.jpg");
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }
    std::string folder_;
};

}  // namespace

TEST_F(ZELctrl, SelectionIsRefusedWholeWhenOnePathCannotBeHandedOver) {
    struct Case {
        std::vector<std::string> selection;
        bool taken;
        const char* why;
    } cases[] = {
        {{Path("a.jpg"), Path("trip")}, true, "files and folders by full path"},
        {{Path("a.jpg"), Path("pipe|name.jpg")}, false, "\"|\" separates the list"},
        {{Path("a.jpg"), "trip/b.jpg"}, false, "a relative path"},
        {{Path("gone.jpg")}, false, "a missing file"},
        {{Path("a.jpg"), Path("linked trip")}, false, "a linked folder"},
        {{Path("linked trip") + "/"}, false, "a linked folder, as file managers name folders"},
        {{Path("linked.jpg")}, false, "a linked file"},
        {{Path("caf\xe9.jpg")}, true, "a name that is no UTF-8, by its bytes"},
        {{}, false, "nothing selected"},
    };
    // A fresh Menu per case, so no selection carries over.
    for (const Case& c : cases) {
        Menu menu;
        EXPECT_EQ(menu->Initialize(c.selection) == S_OK, c.taken) << c.why;
        // An empty selection fails Initialize yet records no refusal: nothing was refused.
        EXPECT_EQ(menu->Refusal().kind == HandOverRefusal::Kind::None, c.taken || c.selection.empty()) << c.why;
        // A refused link is named.
        if (std::string(c.why).find("linked") != std::string::npos) {
            EXPECT_EQ(menu->Refusal().kind, HandOverRefusal::Kind::Links) << c.why;
            EXPECT_EQ(menu->Refusal().paths, std::vector<std::string>{c.selection.back()}) << c.why;
        }
        // InvokeCommand runs after a refused Initialize too, and must then leave the value empty.
        menu->InvokeCommand(0);
        EXPECT_EQ(Shared("cpline").empty(), !c.taken) << c.why;
        if (c.taken) {
            EXPECT_EQ(Shared("cpline").find(c.selection.front()), 0u) << c.why;
        }
        // Writes add to what the value already holds, so each case removes it before the next.
        DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "cpline");
    }
}

// Offsets 0, 1 and 2 pick cpline, encline and musicline. A folder gets "/" before its "|", and
// every path, the last too, ends with "|": trip and a.jpg give ".../trip/|.../a.jpg|".
TEST_F(ZELctrl, EachCommandWritesItsValueAndFoldersEndWithASeparator) {
    const char* values[] = {"cpline", "encline", "musicline"};
    for (unsigned offset = 0; offset < 3; ++offset) {
        Menu menu;
        ASSERT_EQ(menu->Initialize({Path("trip"), Path("a.jpg")}), S_OK);
        EXPECT_EQ(menu->QueryContextMenu(0), 3);
        EXPECT_EQ(menu->InvokeCommand(offset), S_OK);
        EXPECT_EQ(Shared(values[offset]), Path("trip") + "/|" + Path("a.jpg") + "|");
    }
}

// The second invocation adds to the list the first left, so both selections wait in one value for
// the reader.
TEST_F(ZELctrl, TwoSelectionsWithinOnePollAreBothHandedOver) {
    for (const char* name : {"a.jpg", "trip"}) {
        Menu menu;
        ASSERT_EQ(menu->Initialize({Path(name)}), S_OK);
        menu->InvokeCommand(0);
    }
    // The reader takes the value in one step; what comes after starts a new list.
    auto taken = platform::Registry::User().TakeValue(kSharedKeyRoot, kSharedKeyPath, "cpline");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->AsString(), Path("a.jpg") + "|" + Path("trip") + "/|");
    Menu later;
    ASSERT_EQ(later->Initialize({Path("a.jpg")}), S_OK);
    later->InvokeCommand(0);
    // After the take the value is gone, so the next invocation starts a list of its own.
    EXPECT_EQ(Shared("cpline"), Path("a.jpg") + "|");
}

// A hidden first item hides the menu, three entries otherwise. CMF_EXPLORE keeps them and
// CMF_VERBSONLY gives none.
TEST_F(ZELctrl, OnlyTheFirstSelectedItemDecidesWhetherTheMenuIsOffered) {
    Menu hiddenFirst;
    ASSERT_EQ(hiddenFirst->Initialize({Path(".hidden.jpg"), Path("a.jpg")}), S_OK);
    EXPECT_EQ(hiddenFirst->QueryContextMenu(0), 0);
    Menu hiddenSecond;
    ASSERT_EQ(hiddenSecond->Initialize({Path("a.jpg"), Path(".hidden.jpg")}), S_OK);
    EXPECT_EQ(hiddenSecond->QueryContextMenu(0), 3);
    EXPECT_EQ(hiddenSecond->QueryContextMenu(CMF_EXPLORE), 3);
    EXPECT_EQ(hiddenSecond->QueryContextMenu(CMF_VERBSONLY), 0);
}

TEST_F(ZELctrl, LibraryRegistersTheActionsBesideItAndUnregistersOnlyItsOwn) {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here and not at a later call.
    void* library = dlopen(ZELCTRL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(library, "DllRegisterServer"));
    auto unregisterServer =
        reinterpret_cast<DllUnregisterServerFn>(dlsym(library, "DllUnregisterServer"));
    auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_TRUE(getClassObject && registerServer && unregisterServer && canUnload);

    // An unknown class id is refused, and only CLSID_ZELctrlMenu yields the factory.
    void* factory = nullptr;
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject(CLSID_ZELctrlMenu, &factory), S_OK);
    IZELctrlMenu* menu = nullptr;
    ASSERT_EQ(static_cast<IZELClassFactory*>(factory)->CreateInstance(&menu), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE) << "a live object keeps the library";
    menu->Release();
    EXPECT_EQ(canUnload(), S_OK);

    // Registration takes an entry's words from mnu2, and the written name leaves out its "&".
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "mnu2", "Hand to &the Protector");
    ASSERT_EQ(registerServer(), S_OK);
    // The helper is expected beside the library's real file, with links resolved.
    const std::string helper =
        fs::canonical(ZELCTRL_LIBRARY).parent_path().string() + "/" + kFileManagerHelper;
    const std::string data = platform::DataHomeFolder();
    const std::string dolphin = ReadFile(data + "/kio/servicemenus/mnemora.desktop");
    EXPECT_NE(dolphin.find("Exec=" + helper + " cpline %F"), std::string::npos) << dolphin;
    EXPECT_NE(dolphin.find("Name=Copy to Photo Organizer"), std::string::npos);
    EXPECT_NE(dolphin.find("Name=Hand to the Protector"), std::string::npos);
    const std::string script = data + "/nautilus/scripts/Mnemora/Copy to Background Music";
    EXPECT_NE(ReadFile(script).find("'" + helper + "' --nautilus musicline"), std::string::npos);
    struct stat info {};
    // The script must carry its owner's execute bit to be run.
    ASSERT_EQ(stat(script.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    EXPECT_NE(ReadFile(data + "/nemo/actions/mnemora-encline.nemo_action").find("encline %F"),
              std::string::npos);
    EXPECT_NE(ReadFile(data + "/file-manager/actions/mnemora-musicline.desktop").find("Type=Action"),
              std::string::npos);

    // A script of the user's own in the same folder must outlive unregistering, which removes only
    // the four files registration wrote.
    const std::string usersScript = data + "/nautilus/scripts/Mnemora/My own script";
    WriteFile(usersScript, "#!/bin/sh\necho mine\n");
    ASSERT_EQ(unregisterServer(), S_OK);
    for (const char* gone : {"/kio/servicemenus/mnemora.desktop",
                             "/nautilus/scripts/Mnemora/Copy to Background Music",
                             "/nemo/actions/mnemora-encline.nemo_action",
                             "/file-manager/actions/mnemora-musicline.desktop"})
        EXPECT_FALSE(fs::exists(data + gone)) << gone;
    EXPECT_EQ(ReadFile(usersScript), "#!/bin/sh\necho mine\n");
    dlclose(library);
}

TEST_F(ZELctrl, HelperHandsOverThroughTheLibraryAndStartsZelAppOnlyWhenNoneRuns) {
    // ProgramFolder then gives the library's folder; it is reset to "" at the end so later tests
    // see the default.
    platform::OverrideProgramFolder(fs::path(ZELCTRL_LIBRARY).parent_path().string());
    std::vector<std::vector<std::string>> started;
    std::vector<std::string> warnings;
    HelperParts parts;
    parts.startProgram = [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    };
    parts.warn = [&](const std::string& text) { warnings.push_back(text); };

    // With no instance lock held, the helper writes the list and starts zelapp from the program
    // folder; 0 means handed over.
    EXPECT_EQ(RunFileManagerHelper({"encline", Path("a.jpg")}, parts), 0);
    EXPECT_EQ(Shared("encline"), Path("a.jpg") + "|");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::vector<std::string>{platform::ProgramFolder() + "zelapp"});
    {
        // Holding this lock stands for a running instance, so the helper must write the list and
        // start nothing.
        platform::InstanceLock running("Orvandel Photo Organizer");
        ASSERT_TRUE(running.Held());
        // With --nautilus the paths come from this variable, one per line. It is unset at once so
        // later calls don't read it.
        setenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", (Path("trip") + "\n").c_str(), 1);
        EXPECT_EQ(RunFileManagerHelper({"--nautilus", "musicline"}, parts), 0);
        unsetenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS");
    }
    EXPECT_EQ(Shared("musicline"), Path("trip") + "/|");
    EXPECT_EQ(started.size(), 1u) << "the running instance takes it at its next poll";

    // A refused path returns 1, writes nothing and gives one warning naming it; an unknown command
    // such as "rm" returns 2.
    EXPECT_EQ(RunFileManagerHelper({"cpline", Path("pipe|name.jpg")}, parts), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("pipe|name.jpg"), std::string::npos);
    EXPECT_EQ(Shared("cpline"), "");
    EXPECT_EQ(RunFileManagerHelper({"rm", Path("a.jpg")}, parts), 2);
    platform::OverrideProgramFolder("");
}

// The helper words every refusal in the language file's words and names the paths in its way.
TEST_F(ZELctrl, HelperRefusalsSpeakTheLanguageFile) {
    platform::OverrideProgramFolder(fs::path(ZELCTRL_LIBRARY).parent_path().string());
    std::vector<std::string> warnings;
    HelperParts parts;
    parts.startProgram = [](const std::vector<std::string>&) { return true; };
    parts.warn = [&](const std::string& text) { warnings.push_back(text); };
    // Loads a language file whose texts IsMarked can tell apart from the English ones.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const std::vector<std::vector<std::string>> refused = {
        {Path("pipe|name.jpg")}, {"trip/b.jpg"}, {Path("a.jpg"), Path("linked trip"), Path("linked.jpg")}};
    for (const auto& selection : refused) {
        std::vector<std::string> arguments = {"cpline"};
        arguments.insert(arguments.end(), selection.begin(), selection.end());
        EXPECT_EQ(RunFileManagerHelper(arguments, parts), 1) << selection.back();
    }
    // A program folder without the library.
    const std::string noLibrary = testenv::MakeTempFolder("nolibrary");
    platform::OverrideProgramFolder(noLibrary);
    // OwnFileName gives this platform's name for the library file, and the warning is expected to
    // name that path.
    const std::string library = platform::ProgramFolder() + *platform::OwnFileName("ZELCtrl.dll");
    EXPECT_EQ(RunFileManagerHelper({"cpline", Path("a.jpg")}, parts), 1);
    // The language is dropped before the English check, so the fifth warning comes in English.
    platform::StringTable::DropLanguage();
    platform::OverrideProgramFolder("");
    // Three refusals and the missing library give four warnings.
    ASSERT_EQ(warnings.size(), 4u);
    for (const std::string& warning : warnings)
        EXPECT_TRUE(testenv::IsMarked(warning, {Path("pipe|name.jpg"), "trip/b.jpg", Path("linked trip"),
                                                Path("linked.jpg"), library}))
            << warning;
    // In English too, every link in the way is named.
    platform::OverrideProgramFolder(fs::path(ZELCTRL_LIBRARY).parent_path().string());
    EXPECT_EQ(RunFileManagerHelper({"cpline", Path("linked trip"), Path("linked.jpg")}, parts), 1);
    platform::OverrideProgramFolder("");
    ASSERT_EQ(warnings.size(), 5u);
    // The English warning lists each link in the way on a line of its own.
    EXPECT_NE(warnings[4].find(Path("linked trip") + "\n" + Path("linked.jpg")), std::string::npos) << warnings[4];
}
