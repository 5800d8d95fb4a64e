/*
 * Builds a dialog that shows a notice and two buttons while its eight edits stay hidden, serving
 * as carriers for values set from outside. Showing it hands those texts to recordUnavailable and
 * then sets the global answer, which callers read once the dialog is closed.
 */
#include "invoices/U_LancaBanco.h"

#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString RetornoLancaBanco;

TF_LancaBanco::TF_LancaBanco(QWidget* owner) : ui::Form(owner, "F_LancaBanco", u"Lançamentos"_s)
{
    L_Mensagem = unavailableNotice(this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    // The two arrays run in parallel: position i pairs a member with its object name, so a field
    // added to one needs the same place in the other. The edits are hidden and stay out of the
    // layout.
    QLineEdit** campos[] = {&EdValor, &Edit1, &DEdData, &EdHist, &EdCheque, &EdRef1, &EdDTA, &EdFav};
    const char* const nomes[] = {"EdValor", "Edit1", "DEdData", "EdHist", "EdCheque", "EdRef1", "EdDTA", "EdFav"};
    for (size_t i = 0; i < std::size(campos); ++i) {
        *campos[i] = ui::named(new QLineEdit(this), nomes[i]);
        (*campos[i])->hide();
    }
    Edit1->setReadOnly(true);
    SB_Banco = ui::textButton(this, "SB_Banco", u"Número"_s, u"Escolher o Banco"_s);
    SB_Fechar = ui::named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    box->addWidget(SB_Banco, 0, Qt::AlignLeft);
    box->addWidget(SB_Fechar, 0, Qt::AlignRight);
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    registerTexts();
}

// The texts are read at show time, so values filled in after construction are the ones recorded.
// The answer is set here, replacing whatever the global held.
void TF_LancaBanco::FormShow()
{
    recordUnavailable(u"TF_LancaBanco"_s, {{u"Caption"_s, windowTitle()},
                                           {u"EdValor"_s, EdValor->text()},
                                           {u"Edit1"_s, Edit1->text()},
                                           {u"DEdData"_s, DEdData->text()},
                                           {u"EdHist"_s, EdHist->text()},
                                           {u"EdCheque"_s, EdCheque->text()},
                                           {u"EdRef1"_s, EdRef1->text()},
                                           {u"EdDTA"_s, EdDTA->text()},
                                           {u"EdFav"_s, EdFav->text()}});
    RetornoLancaBanco = u"Cancela"_s;
}
