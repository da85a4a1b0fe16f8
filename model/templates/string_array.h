#pragma once

#include <QString>

#include <vector>

/// A list of texts that grows when it is written past its end.
class CStrArray : public std::vector<QString> {
public:
    using std::vector<QString>::vector;

    /// Null outside the list.
    QString GetAt(int index) const { return holds(index) ? (*this)[index] : QString(); }

    void SetAt(int index, const QString& text)
    {
        if (holds(index))
            (*this)[index] = text;
        else
            push_back(text);
    }

private:
    bool holds(int index) const { return index >= 0 && index < std::ssize(*this); }
};
