#pragma once

#include "tests/fuzz/harness.h"

#include <QByteArrayList>
#include <QString>

/// A template of the installation, which can be replaced by a damaged copy.
class EditedTemplate {
public:
    /// `name` counts from the instrument's folder.
    explicit EditedTemplate(const QString& name);

    /// Changes a few fields or lines of the shipped text. Each section is as likely to be hit as any other.
    void edit(Choices& choices) const;
    void restore() const { install(m_lines); }

private:
    struct Section {
        qsizetype header;
        qsizetype lineCount;
    };

    qsizetype chooseLine(Choices& choices) const;
    QByteArray editedLine(qsizetype line, Choices& choices) const;
    QByteArray editedField(const QByteArray& field, Choices& choices) const;
    void install(const QByteArrayList& lines) const;

    QString m_path;
    QByteArrayList m_lines; ///< without their ends
    std::vector<Section> m_sections;
};
