#pragma once
// The rules of the attachments folder, free of screens: where a month's files
// go and how a row names its month, which files are refused, where a listed
// row's file may be looked for, the disk figures and the desktop's errors.
#include <QDate>
#include <QString>

#include <optional>

namespace sys {
struct DiskSpace;
}

namespace attachments {

// The month folder under the attachments folder: "2026/M_05".
QString pastaMes(const QDate& dia);
// The month as a row stores it: two backslashes, three dots, a backslash and
// "2026\M_05", as every existing row reads.
QString anoMesGravado(const QDate& dia);
// The attachments folder and a path under it joined with one separator.
QString junta(const QString& raiz, const QString& relativo);

// True when a picked file of this extension (with or without its dot, any
// case) may not be attached: programs, scripts and databases.
bool extensaoRecusada(const QString& extensao);

// The file a listed row names, built from the attachments folder alone: the
// year and month of the stored month text (only in its own form, four and two
// digits) and the file name (only a bare name). Nothing when the row names
// anything else or the result would leave the folder; the stored full path is
// never followed.
struct Localizacao {
    QString pastaMes; // the month folder the file was saved into
    QString arquivo;  // the file in it
};
std::optional<Localizacao> localiza(const QString& raiz, const QString& anoMes, const QString& arquivo);

// The disk box from one reading of the disk, in bytes: its size and what of
// it the user may still write. Used and free add up to the capacity.
struct Disco {
    QString capacidade; // GB, "#,##0"
    QString usado;
    QString livre;
    int percentualUsado = 0; // truncated
    bool aviso = false;      // above 80 %: the free share is shown
    bool vermelho = false;   // above 90 %: the box turns red
    QString observacao;      // ">> FREE  15 % <<" with aviso, else ""
};
Disco calculaDisco(qint64 total, qint64 disponivel);

// True when the disk was read and a file of `tamanho` bytes does not fit in
// what the user may still write on it (an unreadable disk leaves the copy to
// decide).
bool semEspaco(qint64 tamanho, const sys::DiskSpace& disco);

// What the desktop answered when it was asked to open a file: the old shell
// codes (2 no file, 3 no folder, 31 no program for the type), or above 32 when
// it opened.
constexpr int kAbriu = 33;
constexpr int kSemArquivo = 2;
constexpr int kSemPasta = 3;
constexpr int kSemPrograma = 31;
// The text of a shell code in a language (1 Portuguese, 2 English, 3
// Spanish); "" for a code without one.
QString textoErroAbertura(int codigo, int idioma);

} // namespace attachments
