/*
 * Breaks a text item into measured lines and places them as runs with boxes. BreakLines cuts the
 * runs into word-and-space pieces and wraps them at a given scale; with best fit, LayoutText calls
 * it repeatedly, testing each result with Fits, to find the scale. The chosen lines are then
 * clipped, aligned and merged back into runs. Pieces point into item.runs, so the item has to stay
 * alive and unchanged during the layout.
 */
#include "engine/ui/UiTextLayout.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

// A word and the spaces after it, in one style.
struct Piece {
    std::string word, spaces;
    const TextRun* run;
    float wordWidth = 0.f, spaceWidth = 0.f;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.f;   // without the trailing spaces
    float height = 0.f;  // tallest run x line spacing
    float tallest = 0.f;
};

std::vector<Line> BreakLines(const UiDrawItem& item, float scale, const MeasureText& measure) {
    std::vector<Line> lines(1);
    float pending = 0.f;  // spaces after the line's last word, counted once a word follows
    auto newLine = [&] {
        lines.emplace_back();
        pending = 0.f;
    };
    // Without a positive width there is nothing to wrap against, so only explicit breaks count.
    const bool wrap = item.wrap && item.rect.width > 0.f;
    for (const TextRun& run : item.runs) {
        if (run.newLine) newLine();
        const float size = run.fontSize * scale;
        Line* line = &lines.back();
        line->tallest = std::max(line->tallest, size);
        std::string_view rest = run.text;
        while (!rest.empty()) {
            const size_t wordEnd = std::min(rest.find(' '), rest.size());
            // Both searches give npos at the end of the text, which min turns into its size. "go
            // now" yields "go" with two spaces, then "now"; leading spaces make a piece with an
            // empty word.
            const size_t spaceEnd = std::min(rest.find_first_not_of(' ', wordEnd), rest.size());
            Piece p;
            p.word = std::string(rest.substr(0, wordEnd));
            p.spaces = std::string(rest.substr(wordEnd, spaceEnd - wordEnd));
            p.run = &run;
            p.wordWidth = p.word.empty() ? 0.f : measure(p.word, size, run.bold);
            p.spaceWidth = p.spaces.empty() ? 0.f : measure(p.spaces, size, run.bold);
            rest.remove_prefix(spaceEnd);
            // With 40 used, 5 pending and a 60 wide word, 105 exceeds a width of 100 and the word
            // moves down. A line's first piece is exempt, so an overlong word stays whole and the
            // loop moves on.
            if (wrap && !line->pieces.empty() && !p.word.empty() &&
                line->width + pending + p.wordWidth > item.rect.width) {
                newLine();
                // Adding a line may reallocate the vector, so the old pointer must not be used
                // again.
                line = &lines.back();
                line->tallest = size;
            }
            if (!p.word.empty()) {
                line->width += pending + p.wordWidth;
                pending = 0.f;
            }
            pending += p.spaceWidth;
            line->pieces.push_back(std::move(p));
        }
    }
    for (Line& l : lines) {
        if (l.tallest == 0.f) l.tallest = item.fontSize * scale;  // an empty line keeps a height
        l.height = l.tallest * item.lineSpacing;
    }
    return lines;
}

float Height(const std::vector<Line>& lines) {
    float h = 0.f;
    for (const Line& l : lines) h += l.height;
    return h;
}

bool Fits(const UiDrawItem& item, const std::vector<Line>& lines) {
    // The small tolerance keeps rounding in the summed sizes from rejecting text that just fits.
    if (Height(lines) > item.rect.height + 0.01f) return false;
    for (const Line& l : lines)
        if (l.width > item.rect.width + 0.01f) return false;
    return true;
}

}  // namespace

float ApproximateTextWidth(std::string_view text, float fontSize, bool) {
    return static_cast<float>(text.size()) * fontSize * 0.5f;
}

TextLayout LayoutText(const UiDrawItem& item, const MeasureText& measure) {
    TextLayout out;
    float scale = 1.f;
    if (item.bestFit && item.fontSize > 0.f) {
        // The largest size between the limits that fits (the smallest when none does).
        float lo = item.minSize / item.fontSize, hi = item.maxSize / item.fontSize;
        if (hi < lo) std::swap(hi, lo);
        if (Fits(item, BreakLines(item, hi, measure))) {
            scale = hi;
        } else {
            // Bisection: lo moves up to sizes that fit, hi down to sizes that do not. For size 20
            // with limits 10 and 40 the bracket starts at 0.5 to 2, and twelve halvings leave less
            // than 0.0004 between them.
            for (int i = 0; i < 12; ++i) {
                const float mid = 0.5f * (lo + hi);
                (Fits(item, BreakLines(item, mid, measure)) ? lo : hi) = mid;
            }
            scale = lo;
        }
    }
    std::vector<Line> lines = BreakLines(item, scale, measure);
    if (item.clipVertical) {
        // Whole lines only: the first ones that fit (always at least one).
        float h = 0.f;
        size_t keep = 0;
        // In a height of 50, lines of 20 reach 40 and the third would make 60, so two are kept.
        while (keep < lines.size() && (keep == 0 || h + lines[keep].height <= item.rect.height)) {
            h += lines[keep].height;
            ++keep;
        }
        lines.resize(keep);
    }
    const float total = Height(lines);
    const float hf = HorizontalFraction(item.alignment), vf = VerticalFraction(item.alignment);
    // The y axis points up, so top is the block's upper edge. With y 100, height 60, a block of 20
    // and a fraction of 0.5 it is 140, and the block spans 120 to 140.
    float top = item.rect.y + total + (item.rect.height - total) * vf;
    float widest = 0.f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
        float x = item.rect.x + (item.rect.width - line.width) * hf;
        const float bottom = top - line.tallest;  // runs of a line share their bottom
        for (const Piece& p : line.pieces) {
            const float size = p.run->fontSize * scale;
            const std::string text = p.word + p.spaces;
            const float width = p.wordWidth + p.spaceWidth;
            PlacedRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            if (last && last->fontSize == size && last->color == p.run->color &&
                last->bold == p.run->bold && last->italic == p.run->italic &&
                last->box.y == bottom && last->box.xMax() == x) {
                last->text += text;  // same look, same line, right after: one run
                last->box.width += width;
            } else {
                out.runs.push_back({text, Rect(x, bottom, width, size), size, p.run->color,
                                    p.run->bold, p.run->italic});
            }
            x += width;
        }
        // Line spacing is part of height but not of tallest, so its extra space falls below the
        // line.
        top -= line.height;
    }
    out.scale = scale;
    out.size = {widest, total};
    out.lines = static_cast<int>(lines.size());
    return out;
}

}  // namespace engine::ui
