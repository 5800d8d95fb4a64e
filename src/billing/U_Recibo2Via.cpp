/*
 * Lists the receipts of one process and acts on the one the grid stands on. FormShow opens the
 * shared receipt query for the current process and titles the charge columns; from then on the
 * data source's change signal refreshes the consolidation box as the user moves. The buttons first
 * ask TemRecibo for a current row, then read what they need from that same query, so nothing is
 * passed between the methods. Cancelling relies on the write rather than on the list for the final
 * word, and the destructor cuts the signal before it closes the query.
 */
#include "billing/U_Recibo2Via.h"

#include "billing/CalculoRecibo.h"
#include "billing/ReciboEstorno.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The single cursor behind the grid, the client edit and the actions below: whatever moves it
// changes the receipt they all work on.
db::Query& recibos()
{
    return session().serv().qyRecibo;
}

QString textoRecibo(const char* campo)
{
    return db::currentText(recibos(), QLatin1String(campo));
}

double totalRecibo()
{
    return db::currentFloat(recibos(), u"Rc_VlTotal"_s);
}

QString dataTexto(const QVariant& v)
{
    // A null date turns into an invalid QDate and gives empty text, so an unfilled stamp shows as
    // blank.
    const QDate d = v.toDate();
    return d.isValid() ? text::formatDate(d) : QString();
}

QString horaTexto(const QVariant& v)
{
    // Only the time part is shown; a null value gives empty text, as in dataTexto.
    const QDateTime t = v.toDateTime();
    return t.isValid() ? text::formatTime(t.time()) : QString();
}

const QString kMoeda = u"###,###,##0.00"_s;

// The receipt's total stands out in bold in its column.
class Negrito : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model's roles, which may include a font, so the
        // bold has to be set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
    }
};

// The grid's columns, the slots titled by `nomes` (index n, 0 unused). Every
// column has its heading; MontaColunasRecibo hides a slot without a name.
std::vector<ui::GridColumn> colunas(const QStringList& nomes)
{
    // The order of these calls fixes the column indexes. The total is pushed second and so has
    // index 1, the ColunaTotal to which the constructor attaches the bold delegate; a column
    // inserted before it would move the bold to the wrong one.
    std::vector<ui::GridColumn> c;
    c.push_back(ui::gridColumn(u"Rc_NrRecibo"_s, u"Número"_s, 70));
    ui::GridColumn total = ui::gridColumn(u"Rc_VlTotal"_s, u"Valor Total"_s, 90, kMoeda);
    total.colour = [](db::Query&, int) { return QColor(0, 0, 128); };
    c.push_back(total);
    slot::paraCada([&](int n) {
        // QStringList::value() gives an empty string for an index out of range, so an empty list
        // of names is allowed and leaves each slot untitled.
        c.push_back(ui::gridColumn(slot::coluna(u"Rc"_s, n, u"Real"_s), nomes.value(n), 80, kMoeda));
    });
    c.push_back(ui::gridColumn(u"Rc_Arredonda"_s, u"Arredond."_s, 70, kMoeda));
    c.push_back(ui::gridColumn(u"Rc_Usuario"_s, u"Alteração"_s, 80));
    c.push_back(ui::gridColumn(u"Rc_UsuData"_s, u"Data"_s, 70));
    c.push_back(ui::gridColumn(u"Rc_UsuHora"_s, u"Hora"_s, 60, u"HH:mm:ss"_s));
    return c;
}

} // namespace

TF_Recibo2Via::TF_Recibo2Via(QWidget* owner) : ui::Form(owner, "F_Recibo2Via", u"Recibo - 2ª VIA"_s)
{
    TDM_Serv& serv = session().serv();
    auto leitura = [this](db::DataSource* fonte, const char* nome, const QString& campo) {
        auto* e = ui::named(new ui::DBEdit(this), nome);
        e->setDataSource(fonte);
        e->setDataField(campo);
        e->setReadOnly(true);
        return e;
    };
    // The client comes from the receipt and changes with the grid's row, while the process
    // reference below comes from the service query and stays the same for the whole list.
    DBECliente = leitura(&serv.DS_Recibo, "DBECliente", u"Rc_ClienteRazao"_s);
    DBEProcesso = leitura(&serv.DS_Serv, "DBEProcesso", u"Sv_Referencia"_s);
    L_2Via = ui::named(new QLabel(u"2a. Via"_s, this), "L_2Via");
    L_Dica = ui::named(new QLabel(u"Duplo click quem emitiu e/ou quem cancelou."_s, this), "L_Dica");

    SB_Visualizar = ui::textButton(this, "SB_Visualizar", u"Visualizar Recibo"_s, u"Visualizar Recibo"_s);
    SB_Cancelar = ui::textButton(this, "SB_Cancelar", u"Cancelar Recibo"_s, u"Cancelar Recibo"_s);
    SB_DtPgto = ui::textButton(this, "SB_DtPgto", u"Data do Pgto"_s, u"Data do Pgto"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    // The slot names are read only in FormShow, through MontaColunasRecibo, which sets the columns
    // again; until then the slots have no titles.
    DBGrid1->setColumns(colunas({}));
    DBGrid1->setDataSource(&serv.DS_Recibo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setToolTip(L_Dica->text());
    // A Qt view does not take ownership of its delegate, so the grid is given as the parent that
    // deletes it.
    DBGrid1->setItemDelegateForColumn(ColunaTotal, new Negrito(DBGrid1));

    GB_Consolidar = ui::named(new QGroupBox(u"Recibo: "_s, this), "GB_Consolidar");
    auto caixa = [this](const char* nome) {
        auto* e = ui::named(new QLineEdit(GB_Consolidar), nome);
        e->setReadOnly(true);
        return e;
    };
    EdConsolidar = caixa("EdConsolidar");
    EdBanco = caixa("EdBanco");
    EdUsu = caixa("EdUsu");
    EdData = caixa("EdData");
    auto* consolida = new QGridLayout(GB_Consolidar);
    consolida->addWidget(new QLabel(u"Nr. Consolidação"_s, GB_Consolidar), 0, 0);
    consolida->addWidget(EdConsolidar, 0, 1);
    consolida->addWidget(new QLabel(u"Bco"_s, GB_Consolidar), 0, 2);
    consolida->addWidget(EdBanco, 0, 3);
    consolida->addWidget(new QLabel(u"Por"_s, GB_Consolidar), 1, 0);
    consolida->addWidget(EdUsu, 1, 1);
    consolida->addWidget(EdData, 1, 3);

    auto* botoes = new QHBoxLayout;
    for (QToolButton* b : {SB_Visualizar, SB_Cancelar, SB_DtPgto, SB_Calculadora})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(SB_Fechar);
    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(new QLabel(u"Cliente:"_s, this), 0, 0);
    cabecalho->addWidget(DBECliente, 0, 1);
    cabecalho->addWidget(L_2Via, 0, 2);
    cabecalho->addWidget(new QLabel(u"Processo:"_s, this), 1, 0);
    cabecalho->addWidget(DBEProcesso, 1, 1);
    cabecalho->addWidget(L_Dica, 1, 2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(botoes);
    box->addLayout(cabecalho);
    box->addWidget(DBGrid1, 1);
    box->addWidget(GB_Consolidar);
    resize(900, 460);

    const std::pair<QToolButton*, void (TF_Recibo2Via::*)()> cliques[] = {
        {SB_Visualizar, &TF_Recibo2Via::SB_VisualizarClick},
        {SB_Cancelar, &TF_Recibo2Via::SB_CancelarClick},
        {SB_DtPgto, &TF_Recibo2Via::SB_DtPgtoClick},
    };
    // The init-capture copies the member pointer into the lambda: a structured binding cannot be
    // captured by its plain name in C++17, and a reference would outlive the local table.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    // The consolidation follows the receipt the list stands on. Writing the
    // receipt changes nothing of it, and a read inside the cancellation's
    // unit could only put that unit at risk, so the box waits for browsing
    // outside a unit.
    mudou_ = connect(&serv.DS_Recibo, &db::DataSource::dataChanged, this, ui::guard([this] {
        if (recibos().state() == db::DsState::Browse && !session().connection().inTransaction())
            MostraConsolidacao();
    }));
    listKeys({DBGrid1});
    // No registerTexts(): the receipt screens keep their Portuguese texts.
}

TF_Recibo2Via::~TF_Recibo2Via()
{
    // Cut before the query closes, so that no change signalled by the closing can run
    // MostraConsolidacao on a form being destroyed.
    disconnect(mudou_);
    // An exception that left a destructor would end the program, so the close runs guarded.
    ui::runGuarded([] { recibos().close(); });
}

void TF_Recibo2Via::FormShow()
{
    db::Query& q = recibos();
    // Closed before its text and parameter are replaced, which also makes each new showing of the
    // form read the receipts again.
    q.close();
    // Ordered by key, the order in which the receipts were issued.
    q.SQL = QStringList{u"SELECT * from S_Recibo"_s, u"where Rc_CodServico = :pp1"_s, u"order by Rc_Codigo"_s};
    // The service query must already stand on the wanted process; a null code becomes 0 through
    // toInt().
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    q.open();
    MontaColunasRecibo();
    MostraConsolidacao();
}

void TF_Recibo2Via::MontaColunasRecibo()
{
    db::Query& taxas = session().serv().qyAdicional;
    // The empty first entry keeps the list index equal to the slot number: slot 1 finds its name
    // at index 1, not 0.
    QStringList nomes{QString()};
    slot::paraCada([&](int n) { nomes << db::currentText(taxas, slot::coluna(u"Adc"_s, n, u"Nome"_s)); });
    DBGrid1->setColumns(colunas(nomes));
    // A slot the process has no charge in has nothing to head its column.
    for (int i = 0; i < int(DBGrid1->columns().size()); ++i)
        DBGrid1->setColumnHidden(i, DBGrid1->columns()[size_t(i)].title.isEmpty());
}

void TF_Recibo2Via::MostraConsolidacao()
{
    GB_Consolidar->setTitle(u"Recibo: "_s + textoRecibo("Rc_NrRecibo"));
    // Cleared before either early return, so a receipt without a consolidation does not keep the
    // values of the one shown before it.
    for (QLineEdit* e : {EdConsolidar, EdBanco, EdUsu, EdData})
        e->clear();
    const int codigo = db::currentValue(recibos(), u"Rc_Codigo"_s).toInt();
    if (codigo == 0)
        return;
    // A query of its own, so the lookup leaves the receipt list and its position alone.
    db::Query q(&session().connection());
    // The outer joins keep the BancoRecibo row even when no account entry or bank matches it: the
    // consolidation number still shows, with the other boxes empty.
    q.SQL = QStringList{u"SELECT BR_NumeroTra, Bc_Nome, Cc_Usuario,"_s,
                        u"Cc_UsuData from BancoRecibo"_s,
                        u"LEFT OUTER JOIN CtaCorBco"_s,
                        u"ON BR_NumeroTra = Cc_Consolidar"_s,
                        u"LEFT OUTER JOIN Banco"_s,
                        u"ON Cc_CodBanco = Bc_Codigo"_s,
                        u"where BR_CodRecibo  = :ppRec"_s,
                        u"and   BR_TipoImpExp = :ppTip"_s};
    q.paramByName(u"ppRec"_s).setAsInteger(codigo);
    // The receipt code alone is not enough: rows with the same code under another BR_TipoImpExp
    // are left out.
    q.paramByName(u"ppTip"_s).setAsString(u"S"_s);
    q.open();
    if (q.isEmpty())
        return;
    EdConsolidar->setText(q.fieldByName(u"BR_NumeroTra"_s).asString());
    EdBanco->setText(q.fieldByName(u"Bc_Nome"_s).asString());
    EdUsu->setText(q.fieldByName(u"Cc_Usuario"_s).asString());
    EdData->setText(dataTexto(q.fieldByName(u"Cc_UsuData"_s).value()));
}

bool TF_Recibo2Via::TemRecibo()
{
    // A key of 0 stands for no current receipt. The user is told here, so callers only have to
    // return on false.
    if (db::currentValue(recibos(), u"Rc_Codigo"_s).toInt() != 0)
        return true;
    Informa(u"Não tem Registro selecionado"_s);
    return false;
}

QString TF_Recibo2Via::NumeroRecibo()
{
    // The number is what the user reads in the messages; lookups and writes in this screen go by
    // Rc_Codigo.
    return textoRecibo("Rc_NrRecibo");
}

void TF_Recibo2Via::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, 0);
}

bool TF_Recibo2Via::Pergunta(const QString& texto)
{
    // Only an explicit Yes counts; any other way of leaving the question is a refusal.
    return MD.execute(texto, ui::mkConfirmation, 0, ui::Buttons::YesNo) == ui::mrYes;
}

void TF_Recibo2Via::MostraRecibo()
{
    const double total = totalRecibo();
    // A cancelled receipt shows the word in place of the local currency symbol and the amount, so
    // its second copy does not present a value as still valid.
    const QString loc = !recibo::Cancelado(recibos())
                            ? session().constantes().EdLocSigla + u" "_s + text::formatFloat(kMoeda, total)
                            : u"Cancelado"_s;
    // The receipt screen's second-copy call: the list's current row is the
    // receipt, browsing.
    openScreen(u"TF_ReciboView"_s,
               {{u"Edit1"_s, dataTexto(db::currentValue(recibos(), u"Rc_UsuData"_s))},
                {u"SB_Recalcula.enabled"_s, u"False"_s},
                {u"SB_Impressao.enabled"_s, u"True"_s},
                {u"SB_SaveAs.enabled"_s, u"True"_s},
                {u"L_Loc"_s, loc}},
               this);
}

void TF_Recibo2Via::SB_VisualizarClick()
{
    if (TemRecibo())
        MostraRecibo();
}

void TF_Recibo2Via::SB_CancelarClick()
{
    if (!TemRecibo())
        return;
    // Read once and kept: the choice of the right and the re-reading after a refused write must
    // concern the same receipt.
    const int codigo = db::currentValue(recibos(), u"Rc_Codigo"_s).toInt();
    // A receipt already in a bank deposit needs the stronger right, whatever
    // the other one says.
    if (!TemNivel(ReciboConsolidado(session().connection(), codigo) ? u"37"_s : u"36"_s))
        return;
    const QString numero = NumeroRecibo();
    // This looks only at the row as the list holds it and spares the user a pointless question; it
    // does not replace the check made by the write further down.
    if (recibo::Cancelado(recibos())) {
        Informa(u"Recibo número "_s + numero + u" já Cancelado."_s);
        return;
    }
    if (!Pergunta(u"Confirma Cancelamento do Recibo número "_s + numero + u" ?"_s))
        return;
    Informa(u"Colocar na Agenda, Motivo do Cancelamento."_s);
    PegaDataServidor();
    // The list may be older than another workstation's cancellation: the
    // write decides, and the list then shows the receipt as stored.
    try {
        CancelaRecibo(u"Recibo número "_s + numero + u" já Cancelado."_s);
    } catch (const db::MarkRefused& e) {
        // Handlers are tried in order, so the refusal comes ahead of the general database error.
        // It has its own answer: the stored row is taken into the list first, and then the user is
        // told.
        recibo::TomaLinhaGravada(recibos(), u"S_Recibo"_s, u"Rc_Codigo"_s, codigo);
        Informa(e.message());
    } catch (const db::DbError& e) {
        // The unit rolled back: nothing of the cancellation stands.
        session().serv().mostraErroServidor(e.message());
    }
}

void TF_Recibo2Via::SB_DtPgtoClick()
{
    if (!TemRecibo())
        return;
    const QString numero = NumeroRecibo();
    // A cancelled receipt is turned away before the question, so its dates are not written to the
    // charges again.
    if (recibo::Cancelado(recibos())) {
        Informa(u"Recibo número "_s + numero + u" Cancelado."_s);
        return;
    }
    // A second click while the question waits would write the stamps twice.
    const ui::ButtonOffWhile desligado(SB_DtPgto);
    if (!Pergunta(u"Confirma Datas para o Recibo "_s + numero))
        return;
    // The button is still off here, since desligado lives until the end of the method: the write
    // is covered as well as the question.
    RegravaDatasPgto();
}

void TF_Recibo2Via::DBGrid1DblClick()
{
    // Tested directly rather than through TemRecibo, so a double click with no receipt passes
    // without a message.
    if (db::currentValue(recibos(), u"Rc_Codigo"_s).toInt() == 0)
        return;
    const double total = totalRecibo();
    // A negative total shows nothing at all, while a total of 0 goes on to the message.
    if (total < 0)
        return;
    db::Query& r = recibos();
    const QString emissao = u"Emissão: "_s + r.fieldByName(u"Rc_Usuario"_s).asString() + u" em "_s
                            + dataTexto(r.fieldByName(u"Rc_UsuData"_s).value());
    const QString hora = horaTexto(r.fieldByName(u"Rc_UsuHora"_s).value());
    // A receipt still in force has only its issue to tell; the cancellation fields are read just
    // for a cancelled one.
    if (!recibo::Cancelado(r)) {
        Informa(emissao + u" as "_s + hora);
        return;
    }
    QString texto = emissao + u" às "_s + hora + u"\r\r"_s + u"Cancelamento: "_s;
    const QString quem = r.fieldByName(u"Rc_CancUsu"_s).asString();
    // A cancelled receipt may carry no user for it; the text then ends after the "Cancelamento: "
    // heading instead of showing blanks joined by "em" and "às".
    if (!quem.isEmpty())
        texto += quem + u" em "_s + dataTexto(r.fieldByName(u"Rc_CancData"_s).value()) + u" às "_s
                 + horaTexto(r.fieldByName(u"Rc_CancHora"_s).value());
    Informa(texto);
}
