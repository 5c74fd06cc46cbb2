// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// What the window says, written out once for every test as its users read it, and apart from
// the program's own code: a text changed in src/ alone fails the tests that read it, and a text
// changed on purpose is changed here, and in tst_file_size_text's own table for a size's text.
namespace expected_text {

using namespace Qt::Literals::StringLiterals;

// The status line.
inline QString ready()
{
    return u"Prêt - Sélectionnez un fichier"_s;
}

inline QString file_selected(const QString &name)
{
    return u"Fichier sélectionné: "_s + name;
}

inline QString name_copied()
{
    return u"Nom du fichier copié dans le presse-papier"_s;
}

inline QString path_copied()
{
    return u"Chemin du fichier copié dans le presse-papier"_s;
}

inline QString cleared()
{
    return u"Informations effacées"_s;
}

inline QString selection_failed()
{
    return u"Erreur lors de la sélection"_s;
}

// The size field for a file of size_bytes, for the sizes of the tests' own files.
inline QString size(std::uint64_t size_bytes)
{
    static const QList<std::pair<std::uint64_t, QString>> sizes {
        { 0, u"0 octets"_s },
        { 1023, u"1023 octets"_s },
        { 1024, u"1.0 Ko"_s },
        { 1536, u"1.5 Ko"_s },
        { 2048, u"2.0 Ko"_s },
        { 3072, u"3.0 Ko"_s },
        { 1572864, u"1.5 Mo"_s },
        { 3145728, u"3.0 Mo"_s },
        { 5905580032, u"5.5 Go"_s },
    };
    for (const auto &[bytes, text] : sizes) {
        if (bytes == size_bytes)
            return text;
    }
    return u"(no expected text for %1 bytes: add it to expected_texts.h)"_s.arg(size_bytes);
}

// The open-file dialog's file types, in the order it lists them; the first is in force.
struct FileType
{
    QString name;
    QString patterns; // separated by single spaces
};

inline QList<FileType> file_types()
{
    return {
        { u"Tous les fichiers"_s, u"*.*"_s },
        { u"Fichiers texte"_s, u"*.txt"_s },
        { u"Images"_s, u"*.png *.jpg *.jpeg *.gif *.bmp"_s },
        { u"Documents"_s, u"*.pdf *.doc *.docx"_s },
        { u"Feuilles de calcul"_s, u"*.xlsx *.xls *.csv"_s },
    };
}

} // namespace expected_text
