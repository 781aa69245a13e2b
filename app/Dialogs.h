#pragma once

#include <QString>

// The program's modal conversations with the user, behind one seam so that
// tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A warning box with a single OK button and no parent.
    virtual void warning(const QString &title, const QString &text) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void warning(const QString &title, const QString &text) override;
};
