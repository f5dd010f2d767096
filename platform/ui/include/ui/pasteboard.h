// The general pasteboard: one text shared by every copy and paste in the
// program and, in the desktop window, with the desktop's clipboard.
//
//   ui::Pasteboard::general().setString(result);
//   if (auto text = ui::Pasteboard::general().string()) insert(*text);
#pragma once

#include <optional>
#include <string>

namespace ui {

class Pasteboard {
public:
    // Where the text really lives; the window host installs the desktop
    // clipboard. Without one the pasteboard keeps the text itself.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::optional<std::string> read() = 0;
        virtual void write(const std::string& text) = 0;
    };

    static Pasteboard& general();

    // nullopt when the pasteboard holds no text.
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    bool hasStrings() const;
    // Goes up by one with every change made through this pasteboard.
    long changeCount() const { return changeCount_; }

    // The caller keeps the backend alive while installed; nullptr removes it.
    void setBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

private:
    Pasteboard() = default;
    std::optional<std::string> text_;
    Backend* backend_ = nullptr;
    long changeCount_ = 0;
};

}  // namespace ui
