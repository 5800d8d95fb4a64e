/*
 * Builds the button row shared by the two posting dialogs, and runs the general bank entry. In
 * that entry the caller fills the amount, date, reference and kind through the fields,
 * `SB_BancoClick` supplies the account, and `SB_ConfirmarClick` checks everything and posts
 * through `GravaMovimento`. `lancado_` is the state that ties it together: cleared on each
 * showing, set once the movement is written, and read by `FormCloseQuery` to decide whether
 * leaving needs a question.
 */
#include "bank/U_LancaBanco.h"

#include "data/U_DM_Fin.h"
#include "bank/MovimentoBanco.h"
#include "calendar/U_Periodo.h"
#include "bank/U_BancoProcura.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace banco {

// The buttons become children of `tela`, but `linha` has no owner until the caller adds it to a
// layout. The clicks are left unconnected too, since each dialog ties them to its own methods.
BotoesLancamento MontaBotoesLancamento(QWidget* tela)
{
    BotoesLancamento b{};
    b.calendario = ui::textButton(tela, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    b.calculadora = ui::textButton(tela, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    b.confirmar = named(new QPushButton(u"Confirmar"_s, tela), "SB_Confirmar");
    b.cancelar = named(new QPushButton(u"Cancelar"_s, tela), "SB_Cancelar");
    b.fechar = named(new QPushButton(u"Fechar"_s, tela), "SB_Fechar");
    b.linha = new QHBoxLayout;
    b.linha->addWidget(b.calendario);
    b.linha->addWidget(b.calculadora);
    b.linha->addStretch();
    for (QPushButton* p : {b.confirmar, b.cancelar, b.fechar}) {
        // Without this, Enter in a text field of a dialog would press one of these buttons.
        p->setAutoDefault(false);
        b.linha->addWidget(p);
    }
    b.confirmar->setEnabled(false);
    b.cancelar->setEnabled(false);
    return b;
}

} // namespace banco

TF_LancaBanco::TF_LancaBanco(QWidget* owner) : ui::Form(owner, "F_LancaBanco", u"Lançamentos"_s)
{
    // `campos` and `nomes` are parallel: entry i of one names entry i of the other. A field added,
    // removed or moved in one must be changed at the same place in the other, or widgets get the
    // wrong names.
    QLineEdit** campos[] = {&EdValor, &Edit1, &DEdData, &EdHist, &EdCheque, &EdRef1, &EdDTA, &EdFav,
                            &EdNumero, &EdNome, &EdAgencia, &EdConta};
    const char* const nomes[] = {"EdValor", "Edit1", "DEdData", "EdHist", "EdCheque", "EdRef1", "EdDTA", "EdFav",
                                 "EdNumero", "EdNome", "EdAgencia", "EdConta"};
    for (size_t i = 0; i < std::size(campos); ++i)
        *campos[i] = named(new QLineEdit(this), nomes[i]);
    // Filled by the caller and read in `SB_ConfirmarClick`; the user never sees them.
    for (QLineEdit* e : {EdValor, EdRef1, EdDTA})
        e->hide();
    // `EdHist` and `EdFav` are left out, so the user may change the description and the payee.
    for (QLineEdit* e : {Edit1, DEdData, EdCheque, EdNumero, EdNome, EdAgencia, EdConta})
        e->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    EdNome->setStyleSheet(u"color: red; font-weight: bold;"_s);

    GB_Banco = named(new QGroupBox(u"Escolher o Banco"_s, this), "GB_Banco");
    SB_Banco = ui::textButton(GB_Banco, "SB_Banco", u"Número"_s, u"Escolher o Banco"_s);
    // The fields were created on the dialog; adding them to this layout moves them into
    // `GB_Banco`.
    auto* gb = new QGridLayout(GB_Banco);
    gb->addWidget(SB_Banco, 0, 0);
    gb->addWidget(EdNumero, 0, 1);
    gb->addWidget(EdNome, 0, 2, 1, 3);
    ui::addLabeled(gb, GB_Banco, {{"Agência", EdAgencia, 1, 0, 1}, {"Conta", EdConta, 1, 2, 2}});

    auto* dados = new QGridLayout;
    ui::addLabeled(dados, this,
                   {{"Valor", Edit1, 0, 0, 1},
                    {"Data", DEdData, 0, 2, 1},
                    {"Histórico", EdHist, 1, 0, 3},
                    {"Cheque", EdCheque, 2, 0, 1},
                    {"Favorecido", EdFav, 3, 0, 3}});

    const banco::BotoesLancamento bl = banco::MontaBotoesLancamento(this);
    SB_Calendario = bl.calendario;
    SB_Calculadora = bl.calculadora;
    SB_Confirmar = bl.confirmar;
    SB_Cancelar = bl.cancelar;
    SB_Fechar = bl.fechar;
    QHBoxLayout* botoes = bl.linha;

    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Banco);
    box->addLayout(dados);
    box->addLayout(botoes);
    // Explicitly hidden widgets stay hidden in a layout and take up no room.
    for (QLineEdit* e : {EdValor, EdRef1, EdDTA})
        box->addWidget(e);

    connect(SB_Banco, &QToolButton::clicked, this, ui::guard([this] { SB_BancoClick(); }));
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

TF_LancaBanco::~TF_LancaBanco()
{
    // `EscolheBanco` leaves the shared `qyBanco` open on the chosen row, so it is closed here,
    // with the dialog.
    ui::runGuarded([] { session().fin().qyBanco.close(); });
}

void TF_LancaBanco::FormShow()
{
    // Until "Confirmar" has posted, whatever ends the dialog is a user who left.
    lancado_.reset();
}

void TF_LancaBanco::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_LancaBanco::SB_BancoClick()
{
    // When nothing is chosen, an earlier account and its fields remain in force.
    if (!banco::EscolheBanco(this, banco::OrdemBancos::NomeNumero))
        return;
    db::Query& q = session().fin().qyBanco;
    banco_ = q.fieldByName(u"Bc_Codigo"_s).asInteger();
    EdNumero->setText(q.fieldByName(u"Bc_Numero"_s).asString());
    EdNome->setText(q.fieldByName(u"Bc_Nome"_s).asString());
    EdAgencia->setText(q.fieldByName(u"Bc_Agencia"_s).asString());
    EdConta->setText(q.fieldByName(u"Bc_Conta"_s).asString());
    // Enabled only after `banco_` is set; `SB_ConfirmarClick` relies on this and does not test
    // `banco_` itself.
    SB_Confirmar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
}

// The checks run from cheque to date to posting lock to amount, and the first that fails returns
// with the dialog still open and nothing written.
void TF_LancaBanco::SB_ConfirmarClick()
{
    SB_Confirmar->setFocus();
    if (!SB_Confirmar->isEnabled())
        return;
    if (EdCheque->text().trimmed().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cheque"_s));
        return;
    }
    // The date reaches the dialog as text, so it must be parsed and found valid before the lock is
    // asked about it.
    const QDate data = text::parseDate(DEdData->text());
    if (!data.isValid()) {
        Informa(Tr(u"Data inválida."_s));
        return;
    }
    {
        // The posting-date lock holds for every movement, not only cost payments.
        TF_FuncaoRotina rotina(this);
        if (!rotina.ValidaDataBanco(data))
            return;
    }
    // The kind, the signed amount and the shown amount are judged together. Only the resulting
    // `valor` is posted, so its sign is settled here and not by the fields.
    const std::optional<banco::Lancamento> l = banco::lancamento(EdDTA->text(), EdValor->text(), Edit1->text());
    if (!l) {
        Informa(Tr(u"Valor Incorreto"_s));
        return;
    }
    banco::Movimento m;
    m.banco = banco_;
    m.data = data;
    m.cheque = EdCheque->text();
    m.historico = EdHist->text();
    m.favorecido = EdFav->text();
    m.ref1 = EdRef1->text();
    m.valor = l->valor;
    const int codigo = banco::GravaMovimento(m);
    // Must come before `accept()`: `FormCloseQuery` takes an empty `lancado_` for a user giving up
    // and would ask. If `GravaMovimento` throws, it stays empty and the dialog stays open.
    lancado_ = banco::Lancado{m, codigo, EdNome->text(), EdAgencia->text(), EdConta->text()};
    accept();
}

void TF_LancaBanco::SB_CancelarClick() { reject(); }

void TF_LancaBanco::SB_FecharClick() { reject(); }

bool TF_LancaBanco::FormCloseQuery()
{
    if (lancado_)
        return true;
    // Only Yes lets the dialog close; any other answer returns to it.
    return MD.execute(Tr(u"Deseja Cancelar?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes;
}
