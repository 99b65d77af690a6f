#pragma once
// Paths that reach the organizer from outside the program: the file manager's drags, the
// clipboard and the hand-over lists other programs leave in the registry store. They are
// accepted only as absolute, normalised local paths whose name is not "." or "..", never cut to
// fit (a cut path can name another file that exists), and carried as bytes, so a file name that
// is not UTF-8 survives the trip. Blanks at a name's end belong to it on Linux and are kept.

#include <QByteArray>
#include <string>
#include <vector>

class QMimeData;

// Why a path was refused.
enum class PathRefusal { None, Empty, NotAbsolute, NotNormalised, DotName, TooLong, NotLocal };

// None when the path can be taken as it stands; the longest a path may be is kMaxItemPath.
PathRefusal CheckExternalPath(const std::string& path);

// The paths of outside input sorted into those taken and those refused (with the first reason).
struct ExternalPaths {
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
    PathRefusal firstRefusal = PathRefusal::None;

    void Add(const std::string& path);
    void Refuse(const std::string& path, PathRefusal why);
};

// A text/uri-list (RFC 2483): one URI a line, "#" lines are comments. Only file URIs of this
// machine (no host, or "localhost") become paths; percent escapes are decoded to bytes.
ExternalPaths ParseUriList(const QByteArray& uriList);

// The paths as a text/uri-list, every byte outside the URI's unreserved set escaped.
QByteArray MakeUriList(const std::vector<std::string>& paths);

// The pieces of a "|"-separated hand-over list; empty pieces (the one after the final
// separator) are dropped. A folder's piece ends in one "/", which is taken off.
ExternalPaths SplitHandOverList(const std::string& list);

// The user's text for refused paths: what was refused and why; empty when nothing was.
std::string RefusedPathsText(const ExternalPaths& paths);
