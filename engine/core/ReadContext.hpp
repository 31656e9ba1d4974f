#pragma once
// What a field reader needs while content is loaded: where it is (file and JSON path, for the
// one-line error), the content folder, and a place to leave references that are resolved once
// every object of the file exists.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// One clear line: "file: /json/path: what is wrong". Keys and values quoted in it come from
// the file, so control characters are written as escapes and a very long line is cut in its
// middle: the message stays one short line whatever the file holds.
class ContentError : public std::runtime_error {
  public:
    explicit ContentError(std::string_view what);
};

// The text as one printable line of at most about `max` characters.
std::string OneLine(std::string_view text, size_t max = 600);

class ReadContext {
  public:
    ReadContext(std::string file, std::filesystem::path contentRoot)
        : file_(std::move(file)), root_(std::move(contentRoot)) {}

    const std::string& file() const { return file_; }
    const std::filesystem::path& contentRoot() const { return root_; }

    // JSON path bookkeeping.
    void Push(std::string key) { path_.push_back("/" + std::move(key)); }
    void Push(size_t index) { path_.push_back("/" + std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;

    // Objects that came from a prefab: paths inside the prefab start with one of its names.
    struct Scope {
        std::vector<std::string> names;
        GameObject* root;
    };
    void PushScope(Scope s) { scopes_.push_back(std::move(s)); }
    void PopScope() { scopes_.pop_back(); }

    struct PendingRef {
        std::string where;  // JSON path, for messages
        std::string path;   // object path inside the file, or a prefab name
        bool prefab;
        std::vector<Scope> scopes;  // innermost last
        // Receives the object the path names; returns an error text when it does not fit
        // (e.g. the object has no component of the field's type), empty when fine.
        std::function<std::string(GameObject*)> assign;
    };
    void Defer(std::string path, bool prefab, std::function<std::string(GameObject*)> assign) {
        pending_.push_back({Where(), std::move(path), prefab, scopes_, std::move(assign)});
    }
    std::vector<PendingRef>& pending() { return pending_; }

  private:
    std::string file_;
    std::filesystem::path root_;
    std::vector<std::string> path_;
    std::vector<PendingRef> pending_;
    std::vector<Scope> scopes_;
};

// Scoped Push/Pop.
class JsonPathScope {
  public:
    template <typename K>
    JsonPathScope(ReadContext& ctx, K key) : ctx_(ctx) {
        ctx_.Push(key);
    }
    ~JsonPathScope() { ctx_.Pop(); }
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

  private:
    ReadContext& ctx_;
};

}  // namespace engine
