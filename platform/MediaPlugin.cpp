#include "platform/MediaPlugin.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/Paths.h"
#include "platform/WriteFully.h"

// The plugin's bytes, built into the program (empty when the build has no Qt Multimedia).
extern "C" const unsigned char mnemora_media_plugin_bytes[];
extern "C" const size_t mnemora_media_plugin_size;

namespace platform::media {
namespace {

// Loads the plugin's bytes from a file in memory; where that is not offered, from a private
// temporary file that is gone again once loaded.
void* OpenPluginBytes() {
    const int memory = memfd_create("mnemora-media", MFD_CLOEXEC);
    if (memory >= 0) {
        void* handle = nullptr;
        if (WriteFully(memory, mnemora_media_plugin_bytes, mnemora_media_plugin_size)) {
            const std::string path = "/proc/self/fd/" + std::to_string(memory);
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        close(memory);
        if (handle)
            return handle;
    }
    const std::optional<std::string> temp = TempFolder();
    if (!temp)
        return nullptr;
    const std::optional<std::string> file = MakeUniqueTempFile(*temp, "mnemora-media", ".so");
    if (!file)
        return nullptr;
    void* handle = nullptr;
    const int fd = open(file->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0) {
        const bool written = WriteFully(fd, mnemora_media_plugin_bytes, mnemora_media_plugin_size);
        close(fd);
        if (written)
            handle = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    unlink(file->c_str());
    return handle;
}

const PluginApi* Load() {
    if (mnemora_media_plugin_size == 0)
        return nullptr;
    void* handle = OpenPluginBytes();
    if (!handle) {
        // Most often Qt Multimedia is not installed; the program goes on without sound.
        if (const char* why = dlerror())
            std::fprintf(stderr, "Sound and music are off: %s\n", why);
        return nullptr;
    }
    const auto entry = reinterpret_cast<PluginEntry>(dlsym(handle, kPluginEntry));
    const PluginApi* api = entry ? entry() : nullptr;
    // The handle stays open for the rest of the run: the players made from it live as long.
    return api && api->version == kPluginVersion ? api : nullptr;
}

}  // namespace

bool PluginBuiltIn() { return mnemora_media_plugin_size > 0; }

const PluginApi* LoadPlugin() {
    static const PluginApi* const plugin = Load();
    return plugin;
}

}  // namespace platform::media
