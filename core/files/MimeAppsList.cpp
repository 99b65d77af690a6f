/*
 * Edits mimeapps.list text as a vector of lines. SplitLines tags each line with the header of its
 * group, and the edits find, change, insert or mark lines by that group. JoinLines writes them
 * back with a line feed after each, so untouched lines keep their order and text. AddChoices
 * gathers other lists into ChoicesElsewhere, and WithSuiteOpeners consults it so that a default or
 * removal made in any list is respected.
 */
#include "core/files/MimeAppsList.h"

#include <sstream>

namespace {

constexpr const char* kDefaults = "[Default Applications]";
constexpr const char* kAdded = "[Added Associations]";
constexpr const char* kRemoved = "[Removed Associations]";

struct Line {
    std::string text;
    std::string group;  // the header of the group it lies in, or its own for a header
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line, group;
    while (std::getline(in, line)) {
        // Any line starting with '[' opens a group; lines before the first header get an empty
        // group.
        if (!line.empty() && line.front() == '[')
            group = line;
        lines.push_back({line, group});
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + "\n";
    return text;
}

bool IsKeyLine(const Line& line, const std::string& type) {
    // Expects a nonempty line, which callers check first; matching "type=" at the start means
    // "image/png" never matches a line of "image/pngx".
    return line.text.front() != '[' && line.text.rfind(type + "=", 0) == 0;
}

// The index of the line of `type` in `group`, or lines.size().
size_t FindKey(const std::vector<Line>& lines, const char* group, const std::string& type) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].group == group && !lines[i].text.empty() && IsKeyLine(lines[i], type))
            return i;
    return lines.size();
}

std::vector<std::string> SplitIds(const std::string& value) {
    std::vector<std::string> ids;
    std::istringstream in(value);
    std::string id;
    // Empty entries drop out: "a;;b;" gives {a, b}, and "" gives none.
    while (std::getline(in, id, ';'))
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

bool Names(const std::string& line, const std::string& type, const std::string& id) {
    // Expects a line that begins with "type="; the id must equal a whole ';'-separated entry, so
    // "a.desktop" is not found in "xa.desktop;".
    for (const std::string& each : SplitIds(line.substr(type.size() + 1)))
        if (each == id)
            return true;
    return false;
}

// Adds `type=value` at the end of `group`, making the group at the end when there is none.
void AddKey(std::vector<Line>& lines, const char* group, const std::string& type,
            const std::string& value) {
    size_t at = lines.size();
    bool found = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].group != group)
            continue;
        found = true;
        // after the group's last line that is not blank
        if (!lines[i].text.empty())
            at = i + 1;
    }
    if (!found)
        lines.push_back({group, group});
    lines.insert(found ? lines.begin() + static_cast<std::ptrdiff_t>(at) : lines.end(),
                 {type + "=" + value, group});
}

}  // namespace

void AddChoices(const std::string& text, ChoicesElsewhere& choices) {
    for (const Line& line : SplitLines(text)) {
        const size_t equals = line.text.find('=');
        if (line.text.empty() || line.text.front() == '[' || equals == std::string::npos)
            continue;
        const std::string type = line.text.substr(0, equals);
        const std::vector<std::string> ids = SplitIds(line.text.substr(equals + 1));
        // An empty default line ("type=") does not count as a chosen default.
        if (line.group == kDefaults && !ids.empty())
            choices.typesWithDefault.insert(type);
        else if (line.group == kRemoved)
            for (const std::string& id : ids) choices.removed.insert({type, id});
    }
}

std::string WithSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers,
                             const ChoicesElsewhere& elsewhere) {
    std::vector<Line> lines = SplitLines(text);
    for (const SuiteOpener& opener : openers) {
        const std::string& type = opener.mimeType;
        const size_t removed = FindKey(lines, kRemoved, type);
        // A removal in this list or any other leaves the type untouched, neither associated nor
        // defaulted.
        if ((removed < lines.size() && Names(lines[removed].text, type, opener.desktopId)) ||
            elsewhere.removed.count({type, opener.desktopId}))
            continue;
        const size_t added = FindKey(lines, kAdded, type);
        if (added == lines.size()) {
            AddKey(lines, kAdded, type, opener.desktopId + ";");
        } else if (!Names(lines[added].text, type, opener.desktopId)) {
            std::string& line = lines[added].text;
            // Keeps entries separated: "t=a.desktop" becomes "t=a.desktop;ours.desktop;", while
            // "t=" just gains "ours.desktop;".
            if (line.back() != ';' && line.back() != '=')
                line += ';';
            line += opener.desktopId + ";";
        }
        const size_t chosen = FindKey(lines, kDefaults, type);
        // The association made above stays even when another list names the default; only the
        // default is skipped.
        if (elsewhere.typesWithDefault.count(type))
            continue;
        // Only an absent or empty default line is filled, so with two openers of one type the
        // first in the list becomes the default and the second is only associated.
        if (chosen == lines.size())
            AddKey(lines, kDefaults, type, opener.desktopId);
        else if (SplitIds(lines[chosen].text.substr(type.size() + 1)).empty())
            lines[chosen].text = type + "=" + opener.desktopId;
    }
    return JoinLines(lines);
}

std::string WithoutSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers) {
    std::vector<Line> lines = SplitLines(text);
    std::vector<bool> drop(lines.size(), false);
    std::set<std::string> lostLines;  // groups that lost a line of ours
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        // Only defaults and added associations are edited; Removed Associations lines stay as the
        // user wrote them.
        if ((line.group != kDefaults && line.group != kAdded) || line.text.empty() ||
            line.text.front() == '[')
            continue;
        for (const SuiteOpener& opener : openers) {
            const std::string& type = opener.mimeType;
            if (!IsKeyLine(line, type) || !Names(line.text, type, opener.desktopId))
                continue;
            std::string value;
            for (const std::string& id : SplitIds(line.text.substr(type.size() + 1)))
                if (id != opener.desktopId)
                    value += id + ";";
            // Nothing left: the whole line is dropped and its group noted for the header pass
            // below.
            if (value.empty()) {
                drop[i] = true;
                lostLines.insert(line.group);
                continue;
            }
            // A single default keeps the form the user gave it: no ';' after its one name.
            if (line.text.back() != ';')
                value.pop_back();
            line.text = type + "=" + value;
        }
    }
    // A group header goes when every key line of its group was ours.
    for (size_t i = 0; i < lines.size(); ++i) {
        // A header is the line whose text equals its group; only groups that lost a line here are
        // judged, so a group the user left empty stays.
        if (lines[i].text != lines[i].group || !lostLines.count(lines[i].group))
            continue;
        bool keysLeft = false;
        // Scans the header's own run of lines; a blank line does not count as a key left.
        for (size_t j = i + 1; j < lines.size() && lines[j].group == lines[i].group; ++j)
            keysLeft = keysLeft || (!drop[j] && !lines[j].text.empty());
        drop[i] = !keysLeft;
    }
    std::vector<Line> kept;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!drop[i])
            kept.push_back(lines[i]);
    return JoinLines(kept);
}
