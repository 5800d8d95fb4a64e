/*
 * Offers the unidentified deposits of one account for picking into a consolidation, and prints
 * them as a list. naoident::Escolhe opens the session's qyCcBco for the account, shows the dialog
 * over it when there are rows, and closes the query afterwards. The grid, the confirmation and the
 * printing all work on that one open query, so moving its cursor also moves the grid's mark.
 * Confirming hands the chosen rows to consolida::IncluiDeposito and returns nothing to the caller,
 * who has to read the deposits again.
 */
#include "invoices/U_BancoReciboNaoIdent.h"

#include "data/U_DM_Fin.h"
#include "documents/Documents.h"
#include "invoices/ConsolidaRecibos.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& naoIdentCcBco()
{
    return session().fin().qyCcBco;
}

} // namespace

TF_BancoReciboNaoIdent::TF_BancoReciboNaoIdent(QWidget* owner)
    : ui::Form(owner, "F_BancoReciboNaoIdent", u"Depósitos não Identificados"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Cc_Data"_s, u"Data"_s, 90),
                         ui::gridColumn(u"Cc_Valor"_s, u"Valor"_s, 100, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Cc_Historico"_s, u"Histórico"_s, 220),
                         ui::gridColumn(u"Cc_DiaHora"_s, u"Cheque"_s, 90)});
    // The grid shows the session's query itself, not a copy, so a grid row number is also the row
    // number valueAt takes in SB_ConfirmarClick.
    DBGrid1->setDataSource(&session().fin().DS_CcBco);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    L_Qte = named(new QLabel(this), "L_Qte");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    SB_Confirmar = named(new QPushButton(u"Confirmar"_s, this), "SB_Confirmar");
    SB_Impressao = named(new QPushButton(u"Impressão"_s, this), "SB_Impressao");
    SB_Fechar = named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(u"Click no Grid para selecionar os Depósitos"_s, this));
    dicas->addWidget(new QLabel(u"Aperte Crtl para Multi seleção"_s, this));
    dicas->addStretch();
    dicas->addWidget(new QLabel(u"Quant"_s, this));
    dicas->addWidget(L_Qte);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    for (QPushButton* b : {SB_Impressao, SB_Confirmar, SB_Fechar})
        botoes->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addLayout(dicas);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);
    listKeys({DBGrid1});
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Impressao, &QPushButton::clicked, this, ui::guard([this] { SB_ImpressaoClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    registerTexts();
}

void TF_BancoReciboNaoIdent::FormShow()
{
    // Nothing is chosen until the user clicks, whatever row the grid marks.
    DBGrid1->selectionModel()->clearSelection();
    // A closed query is not asked for its count and shows 0. SB_ImpressaoClick reads this text
    // back as the length of its progress bar.
    L_Qte->setText(QString::number(naoIdentCcBco().active() ? naoIdentCcBco().recordCount() : 0));
}

void TF_BancoReciboNaoIdent::SB_ConfirmarClick()
{
    SB_Confirmar->setFocus();
    db::Query& q = naoIdentCcBco();
    const QModelIndexList linhas = DBGrid1->selectionModel() ? DBGrid1->selectionModel()->selectedRows()
                                                              : QModelIndexList();
    if (linhas.isEmpty()) {
        MD.execute(Tr(u"Não tem Registro selecionado"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    // Read in place: moving the list's cursor would reselect one row alone.
    const auto valor = [&q](int linha, const char* campo) {
        return q.valueAt(linha, q.fieldIndex(QString::fromLatin1(campo)));
    };
    QList<int> ordem;
    for (const QModelIndex& i : linhas)
        ordem << i.row();
    // The selection model gives rows in the order they were selected in, not in grid order.
    // Sorting includes them from top to bottom: rows clicked as 7, 2, 5 go in as 2, 5, 7.
    std::sort(ordem.begin(), ordem.end());
    for (int l : ordem) {
        const int codigo = valor(l, "Cc_Codigo").toInt();
        // A movement already in is told and passed over by its code; the other chosen rows still
        // go in and the dialog still closes as accepted.
        if (consolida::DepositoJaLancado(codigo)) {
            MD.execute(Tr(u"Valor"_s) + u" "_s + Tr(u"já lançado"_s), ui::mkInformation, PegaIdioma());
            continue;
        }
        // The movement's own code goes along as the fourth argument; a deposit typed in
        // TF_BancoRecibos is included without one.
        consolida::IncluiDeposito(Banco, valor(l, "Cc_Data").toDate(), valor(l, "Cc_Valor").toDouble(), codigo);
    }
    accept();
}

// The four memos stand side by side and take the deposits as lines, so line n of each belongs to
// the same deposit. A row that skipped one memo would shift that column against the others.
TF_BancoDepNId_PDF::TF_BancoDepNId_PDF()
{
    RLReport1.title = u"Depósitos não Identificados"_s;
    RLReport1.creator = u"Kelmora do Brasil"_s;
    report::Band& titulo = RLReport1.titleBand(50);
    RLL_Titulo = &titulo.label(8, 8, {}, report::Align::Center, 702);
    RLL_Titulo->font(12, true);
    RLL_Emissao = &titulo.label(8, 36);
    RLL_Emissao->font(8);
    RLL_Agora = &titulo.label(103, 36);
    RLL_Agora->font(8);
    report::Band& colunas = RLReport1.columnHeader(28);
    RLM_Data = &colunas.memo(8, 12, 97, 16);
    RLM_Valor = &colunas.memo(112, 12, 129, 16, report::Align::Right);
    RLM_Hist = &colunas.memo(256, 12, 305, 16);
    RLM_Cheque = &colunas.memo(568, 12, 145, 16);
}

void TF_BancoReciboNaoIdent::SB_ImpressaoClick()
{
    if (!TemNivel(u"21"_s))
        return;
    db::Query& q = naoIdentCcBco();
    // At least 1 as the maximum, because Qt shows a range of 0 to 0 as a busy indicator instead of
    // an empty bar.
    ProgressBar1->setRange(0, qMax(1, L_Qte->text().toInt()));
    ProgressBar1->setValue(0);
    TF_BancoDepNId_PDF folha;
    // Only the gathering of rows happens inside fill; printing waits until the bar and the
    // selection are reset, and is left out when fill returns false.
    const bool montou = documents::fill([&] {
        folha.RLL_Titulo->setText(windowTitle());
        folha.RLL_Emissao->setText(Tr(u"Impressão"_s));
        folha.RLL_Agora->setText(text::formatDateTime(QDateTime::currentDateTime()));
        for (q.first(); !q.eof(); q.next()) {
            folha.RLM_Data->lines << text::formatDate(q.fieldByName(u"Cc_Data"_s).asDate());
            folha.RLM_Valor->lines << text::formatAmount(q.fieldByName(u"Cc_Valor"_s).asFloat());
            folha.RLM_Hist->lines << q.fieldByName(u"Cc_Historico"_s).asString();
            folha.RLM_Cheque->lines << q.fieldByName(u"Cc_DiaHora"_s).asString();
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        // The loop ends past the last row; the grid is still open on this query, so it goes back
        // to the first.
        q.first();
    });
    ProgressBar1->setValue(0);
    // Walking the rows moved the grid's mark: the choice starts again.
    DBGrid1->selectionModel()->clearSelection();
    if (montou)
        documents::printCopies(folha.RLReport1, this);
}

namespace naoident {

// The query is closed before its SQL changes, which also drops the rows of an account opened
// earlier, and both parameters are set before it opens again.
void Escolhe(QWidget* owner, int banco, const QString& nome, const QString& conta, ui::MessageDlg& md)
{
    db::Query& q = naoIdentCcBco();
    q.close();
    q.SQL = QStringList{u"SELECT * from CtaCorBco"_s, u"where Cc_CodBanco = :pp1"_s, u"and   Cc_Referencia = :pp2"_s,
                        u"ORDER BY Cc_Data"_s};
    q.paramByName(u"pp1"_s).setAsInteger(banco);
    q.paramByName(u"pp2"_s).setAsString(u"10"_s);
    q.open();
    if (q.isEmpty()) {
        md.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
    } else {
        // The picker lives in this block only, so its grid is gone before the query it shows is
        // closed below.
        TF_BancoReciboNaoIdent picker(owner);
        // Set before the dialog runs, since SB_ConfirmarClick passes it on with each deposit; left
        // alone it would be 0.
        picker.Banco = banco;
        picker.setWindowTitle(Tr(u"Depósitos não Identificados"_s) + u" - "_s + nome + u"  -  "_s + conta);
        ui::showModal(picker);
    }
    q.close();
}

} // namespace naoident
