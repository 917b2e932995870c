// tests/e2e/clipboard_commands_test.cpp: the clipboard commands as any caller meets them, in this process:
// what each outcome leaves on the clipboard and in the undo copy that the caller keeps.
#include "clipboard/clipboard_commands.h"
#include "e2e_support.h"
#include "tests/unit/engine_support.h"
#include "tests/unit/test_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

HWND ownerWindow() {
    static HWND window = CreateWindowExA(0, "STATIC", "clipboard commands", WS_POPUP, 0, 0, 1, 1, nullptr,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
    return window;
}

// The caller's undo copy.
struct Undo {
    MemoryBlock text = nullptr;
    UINT format = 0;
    ~Undo() { freeBlock(text); }
    UndoCopy copy() { return {&text, &format}; }
    std::string bytes() const {
        if (!text)
            return "(none)";
        std::string block(static_cast<const char*>(lockBlock(text)), blockSize(text));
        unlockBlock(text);
        return block;
    }
};

// Another thread holds the clipboard open while the object lives, as another program would.
class ClipboardHeldElsewhere {
public:
    ClipboardHeldElsewhere() {
        holder_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            opened_ = OpenClipboard(nullptr) != FALSE;
            ready_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return done_; });
            if (opened_)
                CloseClipboard();
        });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    }
    ~ClipboardHeldElsewhere() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        holder_.join();
    }
    bool opened() const { return opened_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, done_ = false, opened_ = false;
    std::thread holder_;
};

// A held undo copy, for the cases that must leave it alone.
void keepEarlierCopy(Undo& undo) {
    MemoryBlock block = allocBlock(8);
    std::memcpy(lockBlock(block), "earlier", 8);
    unlockBlock(block);
    ASSERT_TRUE(KeepUndoCopy(block, CF_TEXT, undo.copy()));
    freeBlock(block);
}

TEST(ClipboardCommands, EachOutcomeLeavesTheClipboardAndTheUndoCopyAsItSays) {
    auto plain = commonTable({{"щ", "sht"}, {"а", "a"}});
    // Writes the byte that holds the place of a character code page 1251 lacks: no Unicode result.
    ConversionTable broken;
    broken.addCyrToLatRule(cp1251("щ").c_str(), "\x98", 0);
    broken.sortRules();
    const std::string earlier = std::string("earlier") + '\0';
    struct Case {
        const char* name;
        std::function<void()> put;
        ConversionTable* table;
        bool heldElsewhere;
        ConversionOutcome outcome;
        UINT format;          // of the text found, and of the undo copy taken from it
        const char* after;    // the clipboard's text after a conversion, as UTF-8
        bool copiesWhatFound; // the undo copy is the block found, else the earlier copy stays
    };
    const Case cases[] = {
        {"single bytes", [] { putText(cp1251("ща")); }, plain.get(), false, ConversionOutcome::Converted,
         CF_TEXT, "shta", true},
        {"Unicode", [] { putUnicode(wide("ща ✓")); }, plain.get(), false, ConversionOutcome::Converted,
         CF_UNICODETEXT, "shta ✓", true},
        {"nothing", [] { emptyClipboard(); }, plain.get(), false, ConversionOutcome::NoText, CF_TEXT, "",
         false},
        {"a picture", [] { putBlock(CF_DIB, std::string(40, '\0')); }, plain.get(), false,
         ConversionOutcome::NoText, CF_DIB, "", false},
        {"not convertible", [] { putUnicode(wide("ща ✓")); }, &broken, false, ConversionOutcome::NotConverted,
         CF_UNICODETEXT, "", true},
        {"held elsewhere", [] { putText(cp1251("ща")); }, plain.get(), true, ConversionOutcome::ClipboardBusy,
         CF_TEXT, "", false},
    };
    for (const Case& c : cases) {
        Undo undo;
        keepEarlierCopy(undo);
        c.put();
        const std::string found = clipboardBlock(c.format);
        ConversionOutcome outcome;
        {
            std::unique_ptr<ClipboardHeldElsewhere> held;
            if (c.heldElsewhere) {
                held = std::make_unique<ClipboardHeldElsewhere>();
                ASSERT_TRUE(held->opened()) << c.name;
            }
            outcome = ConvertClipboard(ownerWindow(), *c.table, CyrToLat, undo.copy());
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
        if (c.outcome == ConversionOutcome::Converted) {
            const std::string after =
                c.format == CF_UNICODETEXT ? utf8Of(clipboardUnicode()) : utf8(clipboardText());
            EXPECT_EQ(after, c.after) << c.name;
            EXPECT_EQ(clipboardFormats().at(0), c.format) << c.name << ": placed as it was found";
        } else {
            EXPECT_EQ(clipboardBlock(c.format), found) << c.name << ": the clipboard as it was";
        }
        if (c.copiesWhatFound) {
            EXPECT_EQ(undo.bytes(), found) << c.name << ": the whole block, byte for byte";
            EXPECT_EQ(undo.format, c.format) << c.name;
        } else {
            EXPECT_EQ(undo.bytes().substr(0, earlier.size()), earlier) << c.name;
            EXPECT_EQ(undo.format, static_cast<UINT>(CF_TEXT)) << c.name;
        }
    }
}

TEST(ClipboardCommands, UndoPutsTheCopyBackOnlyWhenItCan) {
    auto plain = commonTable({{"щ", "sht"}});
    const struct {
        const char* name;
        bool converted; // a copy to undo, else none
        bool heldElsewhere;
        UndoOutcome outcome;
        const char* after;
    } cases[] = {
        {"a copy", true, false, UndoOutcome::Restored, "щ"},
        {"no copy", false, false, UndoOutcome::NotRun, "copied meanwhile"},
        {"held elsewhere", true, true, UndoOutcome::NotRun, "copied meanwhile"},
    };
    for (const auto& c : cases) {
        Undo undo;
        putText(cp1251("щ"));
        if (c.converted) {
            ASSERT_EQ(ConvertClipboard(ownerWindow(), *plain, CyrToLat, undo.copy()),
                      ConversionOutcome::Converted);
        }
        putText("copied meanwhile");
        UndoOutcome outcome;
        {
            std::unique_ptr<ClipboardHeldElsewhere> held;
            if (c.heldElsewhere)
                held = std::make_unique<ClipboardHeldElsewhere>();
            outcome = UndoClipboard(ownerWindow(), undo.copy());
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(utf8(clipboardText()), c.after) << c.name;
        EXPECT_EQ(undo.text == nullptr, c.outcome == UndoOutcome::Restored || !c.converted)
            << c.name << ": the copy is the clipboard's once it went back, and ours until then";
    }
}

} // namespace
