/*
 * Checks the #include lines of a source tree against a table of modules and returns one line of
 * text for each breach. Files are read as plain text, without a preprocessor, so an include inside
 * an inactive #if counts too. For each file, the row of its folder decides two things: which
 * headers it must not reach even through other includes, found by a recursive search, and which
 * modules and headers it may include directly. No state is kept between files.
 */
#include "layers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace layers {
namespace {

namespace fs = std::filesystem;

// Views into `s`, which must outlive them. An empty piece is dropped, so "a  b" with two blanks
// gives "a" and "b".
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t end = std::min(s.find(' ', i), s.size());
        if (end > i) out.push_back(s.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

bool contains(std::string_view list, std::string_view word) {
    const auto w = words(list);
    return std::find(w.begin(), w.end(), word) != w.end();
}

// The row of a module: its own, else the longest folder row that holds it.
const Layer* rowOf(std::span<const Layer> table, std::string_view module) {
    // With rows "a/" and "a/b/", the module "a/b/c" gets "a/b/". The module "a/b" gets "a/",
    // because a folder row holds only what lies below its slash.
    const Layer* best = nullptr;
    for (const Layer& l : table) {
        if (l.module == module) return &l;
        if (l.module.ends_with('/') && module.starts_with(l.module) &&
            (!best || l.module.size() > best->module.size()))
            best = &l;
    }
    return best;
}

struct Include {
    int line;
    std::string path;  // from the root
};

std::vector<Include> includesOf(const fs::path& root, const fs::path& file) {
    // Only the quoted form matches; includes in angle brackets are ignored.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    // A file that cannot be opened yields no lines, and so no includes.
    std::ifstream in(root / file);
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before the skip below, so that the number is the line's own, from 1.
        ++n;
        std::smatch m;
        if (!std::regex_search(text, m, quoted)) continue;
        std::string path = m[1];
        // A bare name is a header beside the file, else one of the tests' support folder.
        if (path.find('/') == std::string::npos)
            path = fs::exists(root / file.parent_path() / path)
                       ? (file.parent_path() / path).string()
                       : "tests/support/" + path;
        out.push_back({n, path});
    }
    return out;
}

// The chain of includes by which `file` reaches `header` ("a.h -> b.h -> header"), or none.
// `seen` holds the files already followed from the same start.
std::optional<std::string> chainTo(const fs::path& root, const fs::path& file,
                                   const std::string& header, std::vector<std::string>& seen) {
    for (const Include& inc : includesOf(root, file)) {
        // Compared before the file is looked up, so a forbidden header is reported even if it is
        // not on disk.
        if (inc.path == header) return inc.path;
        if (std::find(seen.begin(), seen.end(), inc.path) != seen.end()) continue;
        // Marked before the descent, so that headers including each other cannot recurse for ever.
        seen.push_back(inc.path);
        if (!fs::exists(root / inc.path)) continue;
        if (auto rest = chainTo(root, inc.path, header, seen)) return inc.path + " -> " + *rest;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> violations(const fs::path& root, std::span<const std::string_view> folders,
                                    std::span<const Layer> table,
                                    std::span<const std::string_view> backends) {
    std::vector<fs::path> files;
    for (std::string_view folder : folders)
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() &&
                (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(fs::relative(e.path(), root));
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> out;
    for (const fs::path& file : files) {
        const std::string module = file.parent_path().string();
        const Layer* from = rowOf(table, module);
        if (!from) {
            out.push_back(file.string() + ":1: the module " + module + " has no row in the table");
            continue;
        }
        for (std::string_view header : words(from->neverReaches)) {
            // Fresh for each header: files followed in the search for one would otherwise be
            // skipped in the search for the next.
            std::vector<std::string> seen;
            if (auto chain = chainTo(root, file, std::string(header), seen))
                out.push_back(file.string() + ":1: reaches " + std::string(header) + " (" + *chain +
                              ")");
        }
        for (const Include& inc : includesOf(root, file)) {
            const std::string where = file.string() + ":" + std::to_string(inc.line) + ": ";
            const fs::path included(inc.path);
            const std::string target = included.parent_path().string();
            // Files in the same folder may include each other freely, private headers too.
            if (target == module) continue;
            const Layer* to = rowOf(table, target);
            if (!to) {
                out.push_back(where + "includes " + inc.path +
                              ", of a module the table does not know");
                continue;
            }
            // "*" in mayInclude covers every module but the backends, which a row has to name one
            // by one.
            const bool backend =
                std::find(backends.begin(), backends.end(), to->module) != backends.end();
            const bool allowed = contains(from->mayInclude, to->module) ||
                                 (contains(from->mayInclude, "*") && !backend);
            if (!allowed) {
                out.push_back(where + module + " may not include " + std::string(to->module) +
                              " (" + inc.path + ")");
                continue;
            }
            const std::string header = included.filename().string();
            // A folder row has no private headers. For other rows publicHeaders lists bare file
            // names, and a _testing.h header listed there is open to all who may include the
            // module.
            if (to->module.ends_with('/') || contains(to->publicHeaders, header)) continue;
            if (header.ends_with("_testing.h")) {
                if (!from->test)
                    out.push_back(where + "includes " + inc.path + ", which is for tests only");
                continue;
            }
            out.push_back(where + "includes " + inc.path + ", which is private to " +
                          std::string(to->module));
        }
    }
    return out;
}

}  // namespace layers
