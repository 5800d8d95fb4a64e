#pragma once
// The dialogs of the print and PDF buttons answered as the user does: the
// copies dialog with a number of copies to print or the preview (counted,
// with its page count checked), the save dialog, and the refusal of a
// record being edited.
#include "support/Pdf.h"
#include "support/TestSession.h"

#include "platform/report/Preview.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "session/U_CopiasPrint.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

inline void respondeCopias(ui::ModalScript& telas, int copias)
{
    telas.add<TF_CopiasPrint>([copias](TF_CopiasPrint& d) {
        d.SpinEdit1->setValue(copias);
        d.BB_OK->click();
        return d.result();
    });
}

// "Preview" in the copies dialog; each preview shown adds one to `previews`
// and must have `paginas` pages.
inline void respondePreview(ui::ModalScript& telas, int& previews, int paginas = 1)
{
    telas.add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.SB_Preview->click();
        return d.result();
    });
    telas.add<report::Preview>([&previews, paginas](report::Preview& p) {
        ++previews;
        EXPECT_EQ(p.pageCount(), paginas);
        return 0;
    });
}

// A print button answered with "Preview": the preview shows once, with
// `paginas` pages, and nothing else is asked.
inline void previewUmaVez(TestSession& ts, QAbstractButton* botao, int paginas = 1)
{
    int previews = 0;
    respondePreview(ts.screens(), previews, paginas);
    botao->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// A PDF button pressed and its save dialog answered with a file of the test
// folder, once it is seen to propose the name `proposto`; the file must be
// written and said so. Answers the text of its first page.
inline QString salvaPdf(TestSession& ts, QAbstractButton* botao, const QString& proposto)
{
    const QString pasta = ts.folder() + QStringLiteral("/pdf");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/saida.pdf");
    ts.screens().add<QFileDialog>([proposto, arquivo](QFileDialog& d) {
        EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), proposto);
        return ui::answerFileDialog(d, arquivo);
    });
    botao->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Arquivo gerado com sucesso"));
    return pdfPages(arquivo).value(0);
}

// A PDF button whose save dialog is cancelled: nothing is said.
inline void cancelaSalvar(TestSession& ts, QAbstractButton* botao)
{
    ts.screens().add<QFileDialog>([](QFileDialog& d) { return ui::answerFileDialog(d, QString()); });
    botao->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(ts.messages().count(), 0);
}

// Each button refused, before any dialog, with the one notice of a record
// being edited.
inline void recusadosEmEdicao(TestSession& ts, std::initializer_list<QAbstractButton*> botoes)
{
    for (QAbstractButton* b : botoes) {
        ts.messages().clear();
        b->click();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Tabela no Modo Editar ou Incluir."));
    }
}

} // namespace testsupport
