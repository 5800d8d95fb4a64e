/*
 * Reports the receipts issued in a period: a filter form, a list and a workbook export, all
 * working on the session's query qyRecEmi. One description, built on first use, gives the report
 * frame the statement, the filter groups, the grid and the way to open a row's process. The filter
 * form checks the chosen kind, adds the payment condition to the statement and hands its title,
 * first column and status word to the list before the rows are counted. The export takes headings
 * and first column from the grid, then reads the rows in a narrower pass of its own.
 */
#include "reports/U_RecEmitido.h"

#include "billing/CalculoRecibo.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "reports/U_RecAberto.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

// Places of the three groups in d.grupos. The form's constructor fetches its radio groups by these
// numbers, so a group added or moved there must be matched here.
enum { kRecEmiStatus = 0, kRecEmiTipo = 1, kRecEmiPgto = 2 };
constexpr int kRecEmiTodos = 3;
// Place of "Dep. em C/C" in d.datas, compared with the chosen date in PreparaLista.
constexpr int kRecEmiDeposito = 1;

// Both bounds are inclusive. For Rc_DepCCData the two lines read "and Rc_DepCCData >= :DataI" and
// "and Rc_DepCCData <= :DataF"; whichever date is chosen, the parameter names stay the same.
QStringList PeriodoRecEmitido(const QString& coluna)
{
    return {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s};
}

// "Processo": the row's process by the row's own kind.
void AbreProcessoRecEmitido(QWidget* owner, int codigo)
{
    // The code comes from the caller but the kind is read from the query's current row, so
    // qyRecEmi must stand on the row being opened.
    recaberto::AbreProcesso(owner, codigo, db::currentText(session().relat().qyRecEmi, u"Sv_TipoParam"_s));
}

Descricao MontaDescricaoRecEmitido()
{
    Descricao d;
    d.titulo = u"Recibos Emitidos"_s;
    d.tituloLista = d.titulo;
    // Every branch's receipts: this report has no branch restriction. The
    // select list stands on the line of its "from": the export's pass
    // narrows it to the columns the sheet writes only there.
    d.base = {u"SELECT Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_VlTotal, Rc_Pagamento, Rc_ClienteFanta, "
              u"Rc_Banco, Rc_DepCCData, Rc_VlRecibo, Rc_DepCC, Rc_Arredonda, Rc_Documento, Rc_Cheque, "
              u"Rc_Usuario, Rc_UsuData, Rc_UsuHora, Rc_VlParcial, Rc_Retencao, "
              u"Sv_Referencia, Sv_TipoParam, Mo_Sigla from S_Recibo"_s,
              u"LEFT OUTER JOIN S_Servico"_s,
              u"ON Sv_Codigo = Rc_CodServico"_s,
              u"LEFT OUTER JOIN A_Moeda"_s,
              u"ON Mo_Codigo = Rc_TotalMD"_s,
              u"where Rc_Codigo > 0"_s};
    d.datas = {{u"Emissão"_s, PeriodoRecEmitido(u"Rc_Pagamento"_s)},
               {u"Dep. em C/C"_s, PeriodoRecEmitido(u"Rc_DepCCData"_s)}};
    // "Período" must stay first: it needs no register and adds no condition, and RG_OpcaoClick
    // recognises it by index 0.
    d.opcoes = {{u"Período"_s, Cadastro::Nenhum, {}, {}},
                {u"Cliente"_s, Cadastro::Cliente, {u"and Rc_ClienteCod = :pp1"_s}, {}}};
    // A cancelled receipt keeps a total of 0; a refund's negative total is
    // neither valid nor cancelled.
    d.grupos = {GrupoFiltro{u"RG_Status"_s,
                            u"Status"_s,
                            {u"Válidos"_s, u"Cancelados"_s, u"Ambos"_s},
                            2,
                            {{u"and Rc_VlTotal > 0"_s}, {u"and Rc_VlTotal = 0"_s}, {}}},
                GrupoFiltro{u"RG_Tipo"_s,
                            u"Tipo"_s,
                            {u"Trucking"_s, u"Despacho"_s, u"Serviço"_s, u"Todos"_s},
                            kRecEmiTodos,
                            {{u"and Sv_TipoParam = :ppTp1"_s},
                             {u"and Sv_TipoParam = :ppTp1"_s},
                             {u"and Sv_TipoParam = :ppTp1"_s},
                             {}},
                            u"ppTp1"_s,
                            {u"truck"_s, u"desp"_s, u"serv"_s}},
                // Its lines bind a flag: the filter writes them (LinhasProprias).
                GrupoFiltro{u"RG_Pgto"_s, u"Pagamento"_s, {u"Balcão"_s, u"Conta Corrente"_s, u"Ambos"_s}, 2, {}}};
    // Numbers may repeat: the receipt's key tells them apart.
    d.ordens = {{u"Recibo"_s, u"Order by Rc_NrRecibo, Rc_Codigo"_s}};
    // The row's key: PostgreSQL's first page sorts the period's keys alone
    // and reads the rows of the first of them, where the list's statement
    // would sort every column of every row of the period before its first.
    d.chaveLinha = u"Rc_Codigo"_s;
    const QString valor = u"###,###,##0.00"_s;
    // Other code addresses these columns by position: PrimeiraColuna swaps the field and title of
    // column 0, FormShow sets headings and alignment for 0 and 3 to 6, and the export takes
    // headings 0 and 3. Moving a column means changing those places too.
    d.grade = {{u"Rc_Pagamento"_s, u"Emissão"_s, 80, true},
               {u"Rc_NrRecibo"_s, u"Recibo"_s, 80, false},
               {u"Sv_Referencia"_s, u"Referência"_s, 100, false},
               {u"Rc_ClienteFanta"_s, u"Cliente (Recibo)"_s, 220, false},
               {u"Rc_VlTotal"_s, u"Valor Total"_s, 100, false, valor},
               {u"Mo_Sigla"_s, u"$"_s, 40, false},
               {u"Rc_Arredonda"_s, u"Arredonda"_s, 80, false, valor}};
    // The query and the source are looked up on each call instead of being held, because the
    // description is static and outlives any single use of them.
    d.consulta = []() -> db::Query& { return session().relat().qyRecEmi; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_RecEmi; };
    d.botaoAbrir = u"SB_Processo"_s;
    d.legendaAbrir = u"Processo"_s;
    d.dicaAbrir = u"Processo"_s;
    // The process's code, not the receipt's: it is a process that the button opens.
    d.campoAbrir = u"Rc_CodServico"_s;
    d.abre = AbreProcessoRecEmitido;
    d.externa = false;
    return d;
}

} // namespace

const Descricao& DescricaoRecEmitido()
{
    // Filter and list are both constructed from this one object, so their group, date and column
    // positions agree.
    static const Descricao d = MontaDescricaoRecEmitido();
    return d;
}

} // namespace relatorio

// ---------------------------------------------------------------- filter

TF_RecEmitidoPre::TF_RecEmitidoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoRecEmitido(), "F_RecEmitidoPre", owner)
{
    // EditNome and SB_Chama are second names for the frame's own controls, not new widgets; a
    // change through either name shows in both.
    EditNome = Ed_Nome;
    SB_Chama = SB_Pesq;
    SB_Chama->setText(u"Cliente"_s);
    EditNome->setText(Tr(u"PERÍODO"_s));
    // A hidden label that carries the kind the report is opened for: "truck", "desp" or "serv".
    // FormShow reads it, so it has to be filled before the form is shown.
    L_Tipo = named(new QLabel(this), "L_Tipo");
    L_Tipo->hide();
    RG_Status = Grupos.at(relatorio::kRecEmiStatus);
    RG_Tipo = Grupos.at(relatorio::kRecEmiTipo);
    RG_Pgto = Grupos.at(relatorio::kRecEmiPgto);
    // One order only: by receipt number.
    RG_Ordenar->hide();
    SB_Iniciar->setToolTip(u"Inicia Pesquisa"_s);
    // Enter in the end date starts the search.
    DateEdit2->installEventFilter(this);
    registerTexts();
}

bool TF_RecEmitidoPre::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the keypad's Enter are separate keys in Qt, so both are tested. Returning true
    // consumes the key, and the date edit does not handle it as well; everything else goes on to
    // the frame.
    if (watched == DateEdit2 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::runGuarded([this] { SB_IniciarClick(); });
            return true;
        }
    }
    return relatorio::TF_RelatorioPre::eventFilter(watched, event);
}

void TF_RecEmitidoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    // With "desp" the title becomes "Recibos Emitidos - Despacho", in the user's language, and
    // item 1 is chosen. An empty or different text keeps the plain title and the frame's choice.
    const QString tipo = L_Tipo->text();
    QString titulo = Tr(u"Recibos Emitidos"_s);
    if (tipo == u"truck"_s) {
        titulo += u" - Trucking"_s;
        RG_Tipo->setItemIndex(0);
    } else if (tipo == u"desp"_s) {
        titulo += u" - "_s + Tr(u"Despacho"_s);
        RG_Tipo->setItemIndex(1);
    } else if (tipo == u"serv"_s) {
        titulo += u" - "_s + Tr(u"Serviço"_s);
        RG_Tipo->setItemIndex(2);
    }
    setWindowTitle(titulo);
    // A kind is offered only to a user whose menu right reads "True"; without
    // one, no kind stays chosen and "Todos" goes too.
    for (int i = 0; i < 3; ++i)
        if (!TemNivelSemAviso(QString::number(3 + i))) {
            // Rights follow the item order: 3 for Trucking, 4 for Despacho, 5 for Serviço. One
            // missing right clears the choice made above even when it was for another kind: opened
            // for "desp" without right 5, the form shows no kind chosen, and MontaLista refuses to
            // search until the user picks one.
            RG_Tipo->clearSelection();
            RG_Tipo->item(i)->setEnabled(false);
            RG_Tipo->item(relatorio::kRecEmiTodos)->setEnabled(false);
        }
}

void TF_RecEmitidoPre::RG_OpcaoClick()
{
    TF_RelatorioPre::RG_OpcaoClick();
    // Going back to the period option replaces a client's name left in the box with the option's
    // own caption.
    if (RG_Opcao->itemIndex() == 0)
        EditNome->setText(RG_Opcao->itemText(0));
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_RecEmitidoPre::NovaLista()
{
    // PreparaLista casts the list to this type without a check, so the two must change together.
    return std::make_unique<TF_RecEmitido>(this);
}

void TF_RecEmitidoPre::LinhasProprias(db::Query& q)
{
    // "Ambos", or no choice at all, leaves before the binding below, since the statement then has
    // no :ppTrue to bind. In the other cases the line must be appended first, because it is what
    // brings the parameter in.
    switch (RG_Pgto->itemIndex()) {
    case 0:
        q.SQL << u"and "_s + recibo::BalcaoSql(u"ppTrue"_s);
        break;
    case 1:
        q.SQL << u"and "_s + recibo::DepositoSql(u"ppTrue"_s);
        break;
    default:
        return;
    }
    q.paramByName(u"ppTrue"_s).setAsBoolean(true);
}

void TF_RecEmitidoPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    // The list also knows this label as L_Opcao, and the export prints it in its filter line. One
    // label holds option and name, so the second is emptied.
    lista.L_pp1->setText(RG_Opcao->itemText(e.opcao) + u" "_s + EditNome->text());
    lista.L_pp2->clear();
}

void TF_RecEmitidoPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    auto& l = static_cast<TF_RecEmitido&>(lista);
    // The list names the kind the report was opened for, whatever was chosen.
    l.setWindowTitle(windowTitle());
    l.PrimeiraColuna(e.data == relatorio::kRecEmiDeposito);
    // Only "Válidos" and "Cancelados" leave a word; "Ambos" (2) and no choice (-1) give an empty
    // Status. It has to be set before the count arrives, as MostraQuantidade reads it at that
    // moment.
    const int status = RG_Status->itemIndex();
    l.Status = status >= 0 && status < 2 ? RG_Status->itemText(status) : QString();
}

bool TF_RecEmitidoPre::MontaLista(const relatorio::Escolha& e, db::Query& q)
{
    // A kind the user's rights took away counts as none.
    const int tipo = RG_Tipo->itemIndex();
    // The test for -1 comes first because item() needs a real index. Returning false here ends the
    // search before the frame's MontaLista has touched the query.
    if (tipo < 0 || !RG_Tipo->item(tipo)->isEnabled()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Tipo"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    return TF_RelatorioPre::MontaLista(e, q);
}

// ---------------------------------------------------------------- list

TF_RecEmitido::TF_RecEmitido(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoRecEmitido(), "F_RecEmitido", QString(), owner)
{
    DBG_BAL = DBGrid1;
    SB_Processo = SB_Abrir;
    L_DataIni = L_De;
    L_DataFin = L_Ate;
    L_Opcao = L_pp1;
    // The frame's count box is hidden but its EdQte stays in use: each change of its text rewrites
    // L_QuantTotal in the footer.
    GB_Qte->hide();
    L_QuantTotal = named(new QLabel(this), "L_QuantTotal");
    SB_Excel->setText(u"Excel"_s);
    SB_Excel->setToolTip(u"Excel"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(L_QuantTotal);
    rodape->addWidget(ProgressBar1, 1);
    // The cast relies on the frame having given the form a QVBoxLayout as its top layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(rodape);
    // The count arrives once the first rows show.
    connect(EdQte, &QLineEdit::textChanged, this, [this] { MostraQuantidade(); });
    registerTexts();
}

void TF_RecEmitido::MostraQuantidade()
{
    // A count of 12 under "Válidos" ends as ":  12 Válidos"; with an empty Status the line stops
    // at the number. The export repeats this text in its filter line.
    QString linha = TF_Msg::caption(session().msg().Ms_Quantidade) + u":  "_s + EdQte->text();
    if (!Status.isEmpty())
        linha += u" "_s + Status;
    L_QuantTotal->setText(linha);
}

void TF_RecEmitido::PrimeiraColuna(bool deposito)
{
    // The columns are copied, the first one changed and the whole set handed back. Changing the
    // field as well as the title matters beyond the grid, since MontaPlanilha takes its first
    // column from this field.
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    colunas.front().field = deposito ? u"Rc_DepCCData"_s : u"Rc_Pagamento"_s;
    colunas.front().title = Tr(deposito ? u"Dt Pgto"_s : u"Emissão"_s);
    DBGrid1->setColumns(std::move(colunas));
}

void TF_RecEmitido::FormShow()
{
    relatorio::TF_RelatorioLista::FormShow();
    ui::DBGridModel* m = DBGrid1->gridModel();
    // Set after the frame's FormShow so that these headings are the ones that remain. Column 0
    // takes the title PrimeiraColuna chose, and the export copies headings 0 and 3 from this
    // model.
    m->setHeaderData(0, Qt::Horizontal, DBGrid1->columns().front().title);
    m->setHeaderData(3, Qt::Horizontal, Tr(u"Cliente"_s) + u" ("_s + Tr(u"Recibo"_s) + u")"_s);
    for (const int c : {4, 6})
        m->setHeaderData(c, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    m->setHeaderData(5, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
}

void TF_RecEmitido::Exporta()
{
    recaberto::ExportaDireto(*this, session().relat().qyRecEmi, ProgressBar1,
                             [this](excel::Sheet& s) { MontaPlanilha(s); }, ArquivoExcel);
}

namespace {

// "HH:mm:ss" digit by digit: the user's time is written on every row, and
// QTime::toString reads its pattern each time.
QString HoraComSegundos(const QTime& hora)
{
    // Holds for single digits only, hence the split by / 10 and % 10: 9 hours gives '0' and '9'.
    // An invalid QTime reports -1 for its parts, so the caller checks validity first.
    const auto digito = [](int v) { return QChar(u'0' + v); };
    const int h = hora.hour(), m = hora.minute(), sg = hora.second();
    const QChar texto[8] = {digito(h / 10), digito(h % 10), u':', digito(m / 10), digito(m % 10), u':',
                            digito(sg / 10), digito(sg % 10)};
    // The array has no terminating zero; the length has to be given.
    return QString(texto, 8);
}

} // namespace

void TF_RecEmitido::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own, reading only the columns the
    // sheet writes: the list keeps what it has read.
    const QString campoData = DBGrid1->columns().front().field;
    // Every field looked up by indice() below must be named here, as the pass reads nothing else.
    QStringList colunas{u"Rc_NrRecibo"_s,  u"Sv_Referencia"_s, u"Rc_ClienteFanta"_s, u"Rc_VlTotal"_s,
                        u"Mo_Sigla"_s,     u"Rc_Retencao"_s,   u"Rc_VlParcial"_s,    u"Rc_Arredonda"_s,
                        u"Rc_DepCCData"_s, u"Rc_Pagamento"_s,  u"Rc_Banco"_s,        u"Rc_Cheque"_s,
                        u"Rc_Usuario"_s,   u"Rc_UsuData"_s,    u"Rc_UsuHora"_s};
    // Both dates PrimeiraColuna can choose are already in the list, so this adds a field only if
    // the grid's first column comes to show another one.
    if (!colunas.contains(campoData))
        colunas << campoData;
    db::ListPass q(session().relat().qyRecEmi, colunas);
    recaberto::TitulosDireto(s, windowTitle(), L_Opcao->text() + u" - "_s + L_QuantTotal->text(), L_DataIni->text(),
                             L_DataFin->text());
    const QAbstractItemModel* m = DBGrid1->gridModel();
    const QString emissao = Tr(u"Emissão"_s);
    // Fifteen headings for columns A to O, in the order the row loop writes them. The last three,
    // user, date and time, share the heading "Emissão".
    const QString titulos[] = {m->headerData(0, Qt::Horizontal).toString(),
                               Tr(u"Recibo"_s),
                               Tr(u"Referência"_s),
                               m->headerData(3, Qt::Horizontal).toString(),
                               Tr(u"Valor Total"_s),
                               Tr(u"Moeda"_s),
                               u"Retenção"_s,
                               u"Vl Parcial"_s,
                               Tr(u"Arredonda"_s),
                               Tr(u"Pagamento"_s),
                               Tr(u"Banco"_s),
                               Tr(u"Nr. Cheque"_s),
                               emissao,
                               emissao,
                               emissao};
    // Cells count from 1 while the array counts from 0: titulos[0] goes to A5 and titulos[14] to
    // O5.
    for (int c = 0; c < 15; ++c)
        s.cell(5, c + 1).setValue(titulos[c]);
    s.range(u"A5:O5"_s).setBold().setFontColorBgr(excel::kBlue);

    const QString mascara = MascaraExcelDuasCasas();
    constexpr int kCentroRecEmi = 3;
    // A text cell: "@" always, the value when there is one.
    const QString arroba = u"@"_s;
    const auto texto = [&](int linha, int coluna, const QString& valor) {
        excel::Range r = s.cell(linha, coluna);
        // "@" is Excel's text format. It is set before the value so that a receipt or cheque
        // number such as 00123 stays text and keeps its zeros.
        r.setNumberFormat(arroba);
        if (!valor.isEmpty())
            r.setValue(valor);
        return r;
    };
    // A value only when not 0; its mask on the written cell, or always.
    const auto valor = [&](int linha, int coluna, double v, bool mascaraSempre) {
        excel::Range r = s.cell(linha, coluna);
        if (mascaraSempre || v != 0)
            r.setNumberFormat(mascara);
        if (v != 0)
            r.setValue(v);
    };
    // The columns by their place in the row, looked up once.
    const auto indice = [&](const QString& nome) { return q.fieldByName(nome).index(); };
    const int data = indice(campoData), recibo = indice(u"Rc_NrRecibo"_s), referencia = indice(u"Sv_Referencia"_s),
              cliente = indice(u"Rc_ClienteFanta"_s), total = indice(u"Rc_VlTotal"_s), moeda = indice(u"Mo_Sigla"_s),
              retencao = indice(u"Rc_Retencao"_s), parcial = indice(u"Rc_VlParcial"_s),
              arredonda = indice(u"Rc_Arredonda"_s), depositado = indice(u"Rc_DepCCData"_s),
              pagamento = indice(u"Rc_Pagamento"_s), banco = indice(u"Rc_Banco"_s), cheque = indice(u"Rc_Cheque"_s),
              usuario = indice(u"Rc_Usuario"_s), usuData = indice(u"Rc_UsuData"_s), usuHora = indice(u"Rc_UsuHora"_s);
    // A NULL becomes an empty QVariant, so the date and time helpers below receive "no value"
    // instead of a default.
    const auto campo = [&](int i) {
        const db::Field f = q.field(i);
        return f.isNull() ? QVariant() : f.value();
    };
    // Row 5 holds the headings, so data starts at 6. With no rows the loop never runs and the
    // sheet keeps just its titles and headings.
    int linha = 6;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        texto(linha, 1, db::dateSetText(relatorio::DataDoValor(campo(data))));
        texto(linha, 2, q.field(recibo).asString());
        texto(linha, 3, q.field(referencia).asString());
        texto(linha, 4, q.field(cliente).asString());
        valor(linha, 5, q.field(total).asFloat(), false);
        texto(linha, 6, q.field(moeda).asString()).setHorizontalAlignment(kCentroRecEmi);
        // The withholding with the opposite sign of the stored value.
        valor(linha, 7, -q.field(retencao).asFloat() + 0.0, true);
        valor(linha, 8, q.field(parcial).asFloat(), true);
        valor(linha, 9, q.field(arredonda).asFloat(), false);
        // "Pagamento" shows the deposit date when it is filled and the issue date otherwise: a
        // receipt of 5 March never deposited shows 5 March, one deposited on the 8th shows the
        // 8th.
        const QVariant deposito = campo(depositado);
        texto(linha, 10,
              db::dateSetText(relatorio::DataDoValor(relatorio::DataPreenchida(deposito) ? deposito : campo(pagamento))))
            .setHorizontalAlignment(kCentroRecEmi);
        texto(linha, 11, q.field(banco).asString());
        texto(linha, 12, q.field(cheque).asString());
        texto(linha, 13, q.field(usuario).asString());
        texto(linha, 14, db::dateSetText(relatorio::DataDoValor(campo(usuData))));
        // Midnight counts as no time: 00:00:00 leaves the cell empty, while 00:00:01 is written.
        const QTime hora = relatorio::HoraDoValor(campo(usuHora));
        texto(linha, 15, hora.isValid() && hora > QTime(0, 0) ? HoraComSegundos(hora) : QString());
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Must stay the last step for the row: once released it has gone to the file, so all
        // fifteen cells are written before this.
        s.release(linha);
    }
    ProgressBar1->setValue(0);
    s.autoFit(1, 46);
}

void registraTelasRecEmitido()
{
    // Only the filter is registered by name; the list is created by the filter's NovaLista.
    registerScreen<TF_RecEmitidoPre>("TF_RecEmitidoPre");
}
