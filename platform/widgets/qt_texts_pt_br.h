#pragma once
// The program's own Brazilian Portuguese for texts of Qt's dialogs that Qt 6.4's catalogue lacks:
// the type column of the file dialog names folders, drives and links through a context
// (QAbstractFileIconProvider) newer than the catalogue. Windows-1252.
namespace quivanel::widgets {

struct QtText {
    const char* context;
    const char* source;
    const char* text;
};

inline constexpr QtText kQtTextsPtBr[] = {
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "File Folder", "Pasta de arquivos"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
    {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
    {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
};

}  // namespace quivanel::widgets
