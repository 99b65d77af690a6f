// Linked into the programs of a sanitizer build: leaks inside system libraries that a clean
// program cannot free (their caches live for the whole process by design) are not reported, so
// the program exits 0 when our own code frees what it takes.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}
