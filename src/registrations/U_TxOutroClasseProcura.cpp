/*
 * Shows the charge classes already loaded in the session's qyOutClas, lets the user confirm one or
 * open it for editing, and exports them to a worksheet. The caller opens the query and fills
 * EdOrder and EdTipo before showing the list; EdTipo then decides whether confirming edits the
 * class or closes the list with an answer in RetornoConceito. List and edit form work on the same
 * query, so the count is read again after each edit. The export reads the rows in a separate pass
 * and fetches their ports in batches.
 */
#include "registrations/U_TxOutroClasseProcura.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "platform/db/DataSource.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "periodo/LotesPassagem.h"
#include "registrations/U_TxOutroClasse.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString RetornoConceito;

// EdOrder and SB_OK are second names for the base's Editparam and SB_Confirma, not further
// widgets, so a text put in EdOrder lands in Editparam. The texts given here to EdOrder and EdTipo
// are only starting values for the caller to replace.
TF_TxOutroClasseProcura::TF_TxOutroClasseProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroTxOutroClasse(), owner), EdOrder(Editparam), SB_OK(SB_Confirma)
{
    setObjectName(u"F_TxOutroClasseProcura"_s);
    setWindowTitle(u"Classificação Conceitos"_s);
    Label1->setText(u"Digite o nome a pesquisar"_s);
    EdOrder->setText(u"EdOrder"_s);
    EdTipo = ui::named(new QLineEdit(u"EdTipo"_s, this), "EdTipo");
    EdTipo->setVisible(false);
    SB_Conceito = ui::textButton(this, "SB_Conceito", u"Conceito"_s, u"Conceito"_s);

    // What was searched and the number of hits, in one group.
    GB_Porto = ui::named(new QGroupBox(u"PORTO"_s, this), "GB_Porto");
    L_Porto = ui::named(new QLabel(GB_Porto), "L_Porto");
    // The count label moves into the new group, so it stays visible when GB_Qte is hidden below.
    L_Qte->setParent(GB_Porto);
    auto* porto = new QHBoxLayout(GB_Porto);
    porto->addWidget(L_Porto, 1);
    porto->addWidget(L_Qte);
    GB_Qte->setVisible(false);
    LabPesquisa->setVisible(false);
    LabOrdena->setVisible(false);
    // Both casts are unchecked and rely on the base's layout: a vertical box whose first item is a
    // horizontal row containing SB_Excel. A change to that layout has to be followed here.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(1, GB_Porto);
    auto* topo = static_cast<QHBoxLayout*>(box->itemAt(0)->layout());
    topo->insertWidget(topo->indexOf(SB_Excel), SB_Conceito);
    resize(900, 460);

    // The account is text but reads as a number: right-aligned like the key.
    for (int i = 0; i < int(DBGrid1->columns().size()); ++i)
        if (DBGrid1->columns()[size_t(i)].field == QLatin1String("To_CtaContabil"))
            DBGrid1->setItemDelegateForColumn(i, new ui::AlignedDelegate(Qt::AlignRight | Qt::AlignVCenter, DBGrid1));
    // Without tracking, Qt reports mouse moves only while a button is held. The events arrive at
    // the grid's viewport, hence the filter on it and not on the grid.
    DBGrid1->setMouseTracking(true);
    DBGrid1->viewport()->installEventFilter(this);
    connect(SB_Conceito, &QToolButton::clicked, this, ui::guard([this] { SB_ConceitoClick(); }));
    pronto();
}

void TF_TxOutroClasseProcura::FormShow()
{
    TF_CadastroProcura::FormShow();
    // The tax columns carry the first six characters of the tax names.
    const QStringList nomes = NomesImpostosClasse();
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    // The taxes are found by position, grid columns 1 to 5: i = 0 titles column 1 and i = 4 column
    // 5. Moving a column in the registration's list would put the titles on the wrong fields. A
    // missing name gives an empty title.
    for (int i = 0; i < 5 && i + 1 < int(colunas.size()); ++i)
        colunas[size_t(i + 1)].title = nomes.value(i).left(6);
    DBGrid1->setColumns(std::move(colunas));
    db::Query& q = session().cad1().qyOutClas;
    if (!q.active())
        L_Qte->setText(u"0"_s);
    Edit1->setFocus();
}

void TF_TxOutroClasseProcura::AbreClasse()
{
    {
        // The inner block destroys the form before the rows are counted, so the count is taken
        // when the form has finished with the query.
        TF_TxOutroClasse f(this);
        f.MostraModo();
        ui::showModal(f);
    }
    // The form may have made or deleted classes: the count follows the list.
    L_Qte->setText(QString::number(session().cad1().qyOutClas.recordCount()));
}

void TF_TxOutroClasseProcura::SB_ConfirmaClick()
{
    RetornoConceito = u"OK"_s;
    if (EdTipo->text() == QLatin1String("menu")) {
        // The list stays open under the form for the next class.
        AbreClasse();
        return;
    }
    // Any mode other than "menu" ends here, leaving the query on the confirmed row for the caller
    // to read.
    done(Accepted);
}

void TF_TxOutroClasseProcura::SB_CancelClick()
{
    RetornoConceito = u"cancela"_s;
    TF_CadastroProcura::SB_CancelClick();
}

void TF_TxOutroClasseProcura::SB_ConceitoClick()
{
    db::Query& q = session().cad1().qyOutClas;
    if (!q.active())
        return;
    AbreClasse();
    ContaRegistros(); // back on the first row
}

bool TF_TxOutroClasseProcura::eventFilter(QObject* watched, QEvent* event)
{
    // The handler only watches: the event still goes on to the base, so the grid's own mouse
    // handling is unaffected. The position is relative to the viewport, as columnAt expects.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseMove)
        ui::runGuarded([&] { DBGrid1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); });
    return TF_CadastroProcura::eventFilter(watched, event);
}

void TF_TxOutroClasseProcura::DBGrid1MouseMove(const QPoint& pos)
{
    db::Query& q = session().cad1().qyOutClas;
    const int coluna = DBGrid1->columnAt(pos.x());
    // columnAt gives -1 to the right of the last column, so the index is checked before it is used
    // on the column list.
    const bool conceito = coluna >= 0 && coluna < int(DBGrid1->columns().size())
        && DBGrid1->columns()[size_t(coluna)].field == QLatin1String("To_Nome");
    if (conceito && q.active() && !q.isEmpty())
        DBGrid1->setToolTip(q.fieldByName(u"To_Nome"_s).asString());
    else
        DBGrid1->setToolTip(QString());
}

// The title goes in row 1, the headings in row 3 and the classes from row 4 on. Columns 1 to 8
// hold the texts, 9 to 13 the five taxes and 14 onwards the ports, so the styled range up to
// column 24 has room for 11 ports.
void TF_TxOutroClasseProcura::MontaPlanilha(excel::Sheet& sheet)
{
    // The rows through a pass of their own (the list keeps what it has
    // read); the ports of its classes read for each batch of its rows.
    db::ListPass q(session().cad1().qyOutClas);
    // Port names are gathered under the class code found in Top_CodTaxa. The reader takes field 1,
    // the port's name, so the order of the selected columns matters. A class with SANTOS and
    // ITAJAI gets ITAJAI in column 14 and SANTOS in column 15.
    relatorio::LotePorChave<QStringList> portos(
        u"To_Codigo"_s,
        {{{u"SELECT Top_CodTaxa, Top_PortoNome from TxOutPorto"_s, u"where Top_CodTaxa IN (:lista)"_s,
           u"ORDER BY Top_CodTaxa, Top_PortoNome"_s},
          u"Top_CodTaxa"_s,
          [](db::Query& b, QStringList& nomes) { nomes << b.field(1).asString(); }}});
    sheet.cell(1, 1).setValue(windowTitle());
    const QStringList titulos{Tr(u"Modal"_s),     Tr(u"Nome"_s),    Tr(u"Conta Contabil"_s), u"Ref.:"_s,
                              u"MBL/HBL"_s,       u"EXP/IMP"_s,     Tr(u"Resultado"_s),      Tr(u"Vendedor"_s)};
    const QStringList impostos = NomesImpostosClasse();
    int coluna = 0;
    for (const QString& t : titulos + impostos)
        sheet.cell(3, ++coluna).setValue(t);
    // The head's look before the rows leave for the file; ports beyond
    // column X are written but left out of the styled range.
    const excel::Range cabecalho = sheet.range(3, 1, 3, 24);
    excel::styleListHead(sheet.cell(1, 1), cabecalho);
    sheet.fitFrom(3);

    // The field positions are looked up once before the loop, not by name for each row.
    const auto campo = [&q](const char* nome) { return q.fieldIndex(QString::fromLatin1(nome)); };
    const int textos[] = {campo("To_Modal"),  campo("To_Nome"),   campo("To_CtaContabil"), campo("To_Referencia"),
                          campo("To_MblHbl"), campo("To_ExpImp"), campo("To_Resultado"),   campo("To_Vendedor")};
    const int taxas[] = {campo("To_Imp1"), campo("To_Imp2"), campo("To_Imp3"), campo("To_Imp4"), campo("To_Imp5")};
    const QString duasCasas = MascaraExcelDuasCasas();
    int linha = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        int c = 0;
        for (const int t : textos) {
            // Text format first: an account that looks like a number stays as typed.
            excel::Range cell = sheet.cell(linha, ++c);
            cell.setNumberFormat(u"@"_s);
            const db::Field f = q.field(t);
            cell.setValue(ui::fieldText(f.value(), f.type()));
        }
        for (const int t : taxas) {
            excel::Range cell = sheet.cell(linha, ++c);
            if (!duasCasas.isEmpty())
                cell.setNumberFormat(duasCasas);
            // A zero tax leaves its cell empty, but the column has already been counted, so the
            // ports still start in column 14.
            const double v = q.field(t).asFloat();
            if (v != 0)
                cell.setValue(v);
        }
        // The pointer is null when there is no port list for the row's class; the row then ends
        // after the taxes.
        if (const QStringList* nomes = portos.linha(q))
            for (const QString& nome : *nomes) {
                excel::Range cell = sheet.cell(linha, ++c);
                cell.setNumberFormat(u"@"_s);
                cell.setValue(nome);
            }
        // The row is let go here, so all its cells must be written before this line.
        sheet.release(linha);
    }
    excel::fitList(sheet, cabecalho, linha + 2);
}
