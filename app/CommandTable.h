// The commands of the menus and the tool bar as tables: one row a command with its name,
// caption, hint, shortcut, latching, initial state and handler; a menu is a row holding
// its items. The window builds its menus and buttons from the tables, so each command's
// state is declared once, in its row, and a new command is one row.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace travik {

enum CommandFlag : unsigned {
    Latch = 1,     // a tool button that stays down until clicked again
    Check = 2,     // a menu item with a check mark ...
    Checked = 4,   // ... that starts ticked
    Disabled = 8,  // starts disabled; whoever offers the command enables it
    Hidden = 16,
};

struct CommandRow {
    std::string name;          // the object name; "-" is a separator
    std::string caption;       // the menu item's text, the tool button's hint
    std::string hint;          // the tool tip when it is not Qt's own (from the caption)
    std::string shortcut;      // QKeySequence's portable text ("F10"); empty: none
    std::string iconText;      // the text a tool button shows instead of a glyph
    std::string alsoNamed;     // a second name, under which the tool bar shows the command
    std::string glyph;         // the name whose glyph it shows, when not its own
    unsigned flags = 0;
    // A command without a handler is not in this build: present and disabled. A menu's
    // handler runs as the menu opens.
    std::function<void()> handler;
    bool menu = false;              // a menu or sub-menu ...
    std::vector<CommandRow> items;  // ... with its items, in order
    bool shared = false;            // tool bar: the command a menu row made, by alsoNamed

    CommandRow&& Hint(std::string h) && { return hint = std::move(h), std::move(*this); }
    CommandRow&& Key(std::string k) && { return shortcut = std::move(k), std::move(*this); }
    CommandRow&& IconText(std::string t) && { return iconText = std::move(t), std::move(*this); }
    CommandRow&& Also(std::string n) && { return alsoNamed = std::move(n), std::move(*this); }
    CommandRow&& Glyph(std::string n) && { return glyph = std::move(n), std::move(*this); }
};

// A command.
inline CommandRow Item(std::string name, std::string caption, std::function<void()> handler,
                       unsigned flags = 0) {
    CommandRow row;
    row.name = std::move(name);
    row.caption = std::move(caption);
    row.handler = std::move(handler);
    row.flags = flags;
    return row;
}

// A command not in this build yet.
inline CommandRow Later(std::string name, std::string caption, unsigned flags = 0) {
    return Item(std::move(name), std::move(caption), nullptr, flags);
}

inline CommandRow Separator() { return Later("-", ""); }

// A menu or sub-menu with its items.
inline CommandRow Menu(std::string name, std::string caption, std::vector<CommandRow> items,
                       unsigned flags = 0, std::function<void()> onOpen = nullptr) {
    CommandRow row = Item(std::move(name), std::move(caption), std::move(onOpen), flags);
    row.menu = true;
    row.items = std::move(items);
    return row;
}

// A tool button showing the command a menu row made under `name`.
inline CommandRow SharedButton(std::string name) {
    CommandRow row = Later(std::move(name), "");
    row.shared = true;
    return row;
}

}  // namespace travik
