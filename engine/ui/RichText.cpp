/*
 * Splits marked-up text into runs of a single style. ParseRichText scans the characters and offers
 * each bracketed piece to Parser::Tag; what is refused goes through Text like any other character.
 * The parser collects characters in a buffer and turns them into a run whenever the style or the
 * line changes. Finish must be called last, or the buffered tail is lost.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>
#include <cstdlib>

namespace engine::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Unquote(std::string_view s) {
    // The length check stops a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

bool ParseNumber(std::string_view s, float& out) {
    s = Unquote(s);
    if (s.empty()) return false;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string copy(s);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // The whole text must be a number, so "12px" fails. The negated comparison also refuses NaN,
    // and out stays untouched on failure.
    if (end != copy.c_str() + copy.size() || !(v > 0.f)) return false;
    out = v;
    return true;
}

class Parser {
  public:
    Parser(const TextStyle& base, std::vector<TextRun>& out) : base_(base), out_(out) {}

    void Text(char c) {
        if (c == '\n') {
            Flush();
            // A break still pending here means the line just ended was empty, so it gets an empty
            // run. "a\n\nb" yields "a", an empty run and "b", the last two marked newLine.
            if (newLine_) Push(std::string());
            newLine_ = true;
            return;
        }
        buf_ += c;
    }
    // Returns false when the tag is not one we know (it is then shown as written).
    bool Tag(std::string_view tag) {
        if (tag == "b") return Change([&] { ++bold_; });
        if (tag == "i") return Change([&] { ++italic_; });
        // With nothing open, the test fails before Change runs, so a stray end tag neither splits
        // the run nor drives the counter below zero.
        if (tag == "/b") return bold_ > 0 && Change([&] { --bold_; });
        if (tag == "/i") return italic_ > 0 && Change([&] { --italic_; });
        if (tag == "/size") return !sizes_.empty() && Change([&] { sizes_.pop_back(); });
        if (tag == "/color") return !colors_.empty() && Change([&] { colors_.pop_back(); });
        if (tag.starts_with("size=")) {
            float v;
            // A bad value is refused before any state changes, so the tag appears as text in the
            // current style.
            if (!ParseNumber(tag.substr(5), v)) return false;
            return Change([&] { sizes_.push_back(v); });
        }
        if (tag.starts_with("color=")) {
            Color c;
            if (!ParseColorText(Unquote(tag.substr(6)), c)) return false;
            return Change([&] { colors_.push_back(c); });
        }
        return false;
    }
    void Finish() {
        Flush();
        // Text ending in a line break still gets its last, empty line.
        if (newLine_) Push(std::string());
    }

  private:
    template <typename Fn>
    bool Change(Fn fn) {
        // The text so far belongs to the old style, so it has to be pushed before fn changes it.
        Flush();
        fn();
        return true;
    }
    void Flush() {
        if (buf_.empty()) return;
        Push(std::move(buf_));
        // A moved-from string has an unspecified value; clearing it makes the buffer empty for
        // certain.
        buf_.clear();
    }
    void Push(std::string text) {
        TextRun r;
        r.text = std::move(text);
        // The innermost open size or colour wins, and closing it brings back the one outside it.
        r.fontSize = sizes_.empty() ? base_.fontSize : sizes_.back();
        r.color = colors_.empty() ? base_.color : colors_.back();
        r.bold = base_.bold || bold_ > 0;
        r.italic = base_.italic || italic_ > 0;
        r.newLine = newLine_;
        // Consumed here, so only the first run of a line carries the mark.
        newLine_ = false;
        out_.push_back(std::move(r));
    }

    // Held by reference: the style and the output vector must outlive the parser.
    const TextStyle& base_;
    std::vector<TextRun>& out_;
    std::string buf_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    int bold_ = 0, italic_ = 0;
    bool newLine_ = false;
};

}  // namespace

bool ParseColorText(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') {
        std::string_view hex = s.substr(1);
        int d[8];
        // Checked before the loop, so the digits cannot overrun the array of 8.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        for (size_t i = 0; i < hex.size(); ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return false;
        auto byte = [&](int i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.f; };
        if (hex.size() == 3) {
            // A single digit over 15 equals that digit doubled over 255: 8 / 15 is the same as 136
            // / 255.
            out = {d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, 1.f};
        } else {
            out = {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.f};
        }
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named named[] = {
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const auto& n : named)
        if (n.name == s) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich) {
    std::vector<TextRun> out;
    Parser p(base, out);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (rich && c == '<') {
            const size_t close = text.find('>', i + 1);
            // When a tag is refused only its '<' is taken as text and scanning goes on right
            // behind it, so "<<b>" shows one '<' and still turns bold on.
            if (close != std::string_view::npos && p.Tag(text.substr(i + 1, close - i - 1))) {
                // The loop's increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        p.Text(c);
    }
    p.Finish();
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, TextStyle{})) {
        // The default style will do, as only the text and the line marks are used.
        if (r.newLine) out += '\n';
        out += r.text;
    }
    return out;
}

}  // namespace engine::ui
