/*
 * Turns the quotation open in the editor into a trucking process: a master with its destination
 * and costs, or an existing master picked by the user, and under it a house with notes, charges,
 * goods and totals. Confirming first runs the checks, which report through Erro, and then writes
 * everything in one transaction. The steps hand the new keys on through CodigoMaster and
 * CodigoHouse, so their order matters. Last, the quotation is marked with the references of the
 * process, which makes a second transfer be refused.
 */
#include "quotations/U_CotaTruckEfetiva.h"

#include "company/U_EndFuncoes.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckMasPre.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;
using ui::textButton;

namespace {

// This is the editor's own query, not a copy: its current row is the source for each step, and the
// transfer mark is written into it.
db::Query& cotacaoAberta()
{
    return session().truck().qyCotaTru;
}

QString texto(db::Query& q, const QString& coluna)
{
    return q.fieldByName(coluna).asString();
}

int inteiro(db::Query& q, const QString& coluna)
{
    return q.fieldByName(coluna).asInteger();
}

QString doCotacao(const char* coluna)
{
    return texto(cotacaoAberta(), QLatin1String(coluna));
}

// `q` opened on no row of `tabela` (`vazia` asks for a key below 0), ready
// for its insert. The table comes from the fixed names of this unit.
void abreVazia(db::Query& q, const QString& tabela, const QString& vazia)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from "_s + tabela, u"where "_s + vazia};
    q.open();
}

// One column copied as it is: an empty number or code arrives as 0, an
// empty date as the empty date (NULL), text as text.
void copia(db::Query& destino, const QString& para, db::Query& origem, const QString& de)
{
    const db::Field f = origem.fieldByName(de);
    const db::Field d = destino.fieldByName(para);
    // The type of the destination column decides the conversion, so a pair of columns may differ
    // in type as long as the source can be read as the destination's type.
    switch (d.type()) {
    case db::FieldType::Integer:
        d.setAsInteger(f.asInteger());
        break;
    case db::FieldType::Float:
        d.setAsFloat(f.asFloat());
        break;
    case db::FieldType::Date: {
        const QDate data = f.asDate();
        if (db::dateSet(data))
            d.setAsDate(data);
        else
            d.clear();
        break;
    }
    // Types without a case of their own travel as text. A column whose text form would lose
    // something needs its own case here.
    default:
        d.setAsString(f.asString());
        break;
    }
}

void copiaLista(db::Query& destino, db::Query& origem, std::initializer_list<std::pair<const char*, const char*>> pares)
{
    for (const auto& [para, de] : pares)
        copia(destino, QLatin1String(para), origem, QLatin1String(de));
}

// Builds the name of a slot column: prefix "Cum", slot 3 and "VlrOri" give "Cum_Tx3VlrOri".
QString colunaTx(const char* prefixo, int n, const char* nome)
{
    return QLatin1String(prefixo) + u"_Tx"_s + QString::number(n) + QLatin1String(nome);
}

// A total that is zero is stored empty.
void total(db::Query& q, const char* coluna, double valor)
{
    // Adding up zeros gives exactly 0.0, so the plain comparison is enough to recognise goods
    // lines that state no quantity at all.
    if (valor == 0.0)
        q.fieldByName(QLatin1String(coluna)).clear();
    else
        q.fieldByName(QLatin1String(coluna)).setAsFloat(valor);
}

} // namespace

TF_CotaTruckEfetiva::TF_CotaTruckEfetiva(QWidget* owner) : ui::Form(owner, "F_CotaTruckEfetiva", u"Efetivar"_s)
{
    RG_Master = new ui::RadioGroup(u"RG_Master"_s, u"Master"_s, {u"NOVO"_s, u"Escolher"_s}, 2, this);
    // Set before the click handler is connected, so RG_MasterClick does not run for it. The
    // matching disabled state of SB_NewMas is therefore set by hand below.
    RG_Master->setItemIndex(0);
    GB_Escolher = named(new QGroupBox(u"Escolher"_s, this), "GB_Escolher");
    SB_NewMas = textButton(GB_Escolher, "SB_NewMas", u"Processo"_s, QString());
    SB_NewMas->setEnabled(false);
    EdMaster = named(new QLineEdit(GB_Escolher), "EdMaster");
    EdMaster->setReadOnly(true);
    // Hidden field that keeps the key of the chosen master as text, while EdMaster shows its name.
    // The checks and GeraProcessoCotacao read the key from here.
    EdCodigo = named(new QLineEdit(this), "EdCodigo");
    EdCodigo->setVisible(false);
    auto* escolha = new QHBoxLayout(GB_Escolher);
    escolha->addWidget(SB_NewMas);
    escolha->addWidget(EdMaster, 1);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 6);
    ProgressBar1->setValue(0);
    SB_Confirma = textButton(this, "SB_Confirma", u"Confirmar"_s, QString());
    SB_Sair = textButton(this, "SB_Sair", u"Sair"_s, QString());
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Confirma);
    botoes->addWidget(SB_Sair);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Master);
    box->addWidget(GB_Escolher);
    box->addWidget(ProgressBar1);
    box->addLayout(botoes);

    connect(RG_Master, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_MasterClick(); }));
    connect(SB_NewMas, &QToolButton::clicked, this, ui::guard([this] { SB_NewMasClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Sair, &QToolButton::clicked, this, ui::guard([this] { SB_SairClick(); }));
    registerTexts();
}

void TF_CotaTruckEfetiva::FormShow()
{
    setWindowTitle(Tr(u"Efetivar"_s) + u" - TRUCK"_s);
}

void TF_CotaTruckEfetiva::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Erro is only a flag and the user gets the reason from the message. The later checks look at
// whether Erro is empty and stop, so as a rule one refusal silences those that follow.
void TF_CotaTruckEfetiva::Recusa(const QString& texto)
{
    Informa(texto);
    Erro = u"erro"_s;
}

void TF_CotaTruckEfetiva::RG_MasterClick()
{
    // Each click on the group drops the earlier choice, so going to "NOVO" and back to "Escolher"
    // requires picking the master again.
    SB_NewMas->setEnabled(false);
    EdMaster->clear();
    EdCodigo->clear();
    if (RG_Master->itemIndex() == 1)
        SB_NewMas->setEnabled(true);
}

void TF_CotaTruckEfetiva::SB_NewMasClick()
{
    TF_CotaTruckMasPre picker(this);
    ui::showModal(picker);
    // The picker answers through its own fields, which are still readable after it closes because
    // it lives on this stack frame. Without "OK" the previous choice stays as it was.
    if (picker.EdPar->text() == u"OK"_s) {
        EdMaster->setText(picker.EdNom->text());
        EdCodigo->setText(picker.EdCod->text());
    }
}

void TF_CotaTruckEfetiva::SB_SairClick()
{
    close();
}

void TF_CotaTruckEfetiva::ConfereCotacao()
{
    db::Query& c = cotacaoAberta();
    if (inteiro(c, u"Cot_Codigo"_s) <= 0)
        Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
    else if (texto(c, u"Cot_Status"_s) == u"Canc"_s)
        Recusa(PalavrasCotacao({"Cotação", "Cancelada"}));
    // Told even after the refusals above.
    if (inteiro(c, u"Cot_Transf_CodHou"_s) > 0)
        Recusa(PalavrasCotacao({"Cotação", "já Transferida"}) + u" - House: "_s + texto(c, u"Cot_Transf_RefHou"_s));
    // The search below needs a real quotation key, and a quotation already refused needs no second
    // reason.
    if (!Erro.isEmpty())
        return;
    // Looks for the transfer from the other side: a house that points to this quotation blocks it
    // even when the quotation itself carries no transfer mark. The query is a shared one, so it is
    // closed again on each way out.
    db::Query& b = session().serv().qyBusca;
    b.close();
    b.SQL = QStringList{u"SELECT Sv_Codigo, Sv_Referencia from S_Servico"_s, u"where Sv_Transf_CodCota = :pp1"_s};
    b.paramByName(u"pp1"_s).setAsInteger(inteiro(c, u"Cot_Codigo"_s));
    b.open();
    const db::CloseOnExit fecha(b);
    if (!b.isEmpty() && inteiro(b, u"Sv_Codigo"_s) > 0)
        Recusa(PalavrasCotacao({"Já Existe", "Transferência"}) + u" "_s + Tr(u"Para"_s).toLower() + u" Ref House "_s
               + texto(b, u"Sv_Referencia"_s));
}

void TF_CotaTruckEfetiva::ConfereMasterEscolhido()
{
    if (!Erro.isEmpty())
        return;
    if (EdMaster->text().isEmpty()) {
        Recusa(Tr(u"Necessário Escolher"_s) + u" Master"_s);
        return;
    }
    bool numero = false;
    // Only the success of the conversion matters here; the value is converted again where it is
    // used. An empty key fails this test too.
    EdCodigo->text().toInt(&numero);
    if (!numero) {
        Recusa(Tr(u"Erro"_s) + u" - Master"_s);
        return;
    }
    // Both can be called in a row because the second returns at once when the first has set Erro.
    ConfereOrigemMaster();
    ConfereDestinoMaster();
}

void TF_CotaTruckEfetiva::ConfereOrigemMaster()
{
    if (!Erro.isEmpty())
        return;
    db::Query& b = session().serv().qyBusca;
    b.close();
    b.SQL = QStringList{u"SELECT"_s, u"Mat_OriPortoCod, Mat_OriTermCod, Mat_OriTranspCod,"_s,
                        u"Mat_TipoExpImp, Mat_Carga from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
    b.paramByName(u"pp1"_s).setAsInteger(EdCodigo->text().toInt());
    b.open();
    const db::CloseOnExit fecha(b);
    // Each pair is a quotation column, the master column it must equal, and the words that name it
    // in the message. Codes and plain texts alike are compared as text, so one loop serves them
    // all.
    const struct {
        const char* cotacao;
        const char* master;
        std::initializer_list<const char*> nome;
    } pares[] = {{"Cot_OriCod", "Mat_OriPortoCod", {"Origem", "Local"}},
                 {"Cot_TermOriCod", "Mat_OriTermCod", {"Origem", "Terminal"}},
                 {"Cot_TranspCod", "Mat_OriTranspCod", {"Transportadora"}},
                 {"Cot_TipoExpImp", "Mat_TipoExpImp", {"Viagem"}},
                 {"Cot_Carga", "Mat_Carga", {"Carga"}}};
    for (const auto& p : pares) {
        if (doCotacao(p.cotacao) != texto(b, QLatin1String(p.master))) {
            Recusa(PalavrasCotacao(p.nome) + u": "_s + Diferente);
            // Stops at the first difference, so the user sees one message per attempt.
            return;
        }
    }
}

void TF_CotaTruckEfetiva::ConfereDestinoMaster()
{
    if (!Erro.isEmpty())
        return;
    db::Query& b = session().serv().qyBusca;
    b.close();
    b.SQL = QStringList{u"SELECT Det_TermDesCod, Det_PortoDesCod from S_TruckDestino"_s,
                        u"where Det_CodMaster = :pp1"_s};
    b.paramByName(u"pp1"_s).setAsInteger(EdCodigo->text().toInt());
    b.open();
    const db::CloseOnExit fecha(b);
    const int porto = inteiro(cotacaoAberta(), u"Cot_DesCod"_s);
    const int terminal = inteiro(cotacaoAberta(), u"Cot_TermDesCod"_s);
    // Each destination of the master is tested. For a quotation with port 10 and terminal 5, the
    // destinations 10/7 and 11/5 pass, while 11/7 refuses the master. A master without destination
    // rows passes, since the loop has nothing to test.
    for (b.first(); !b.eof(); b.next()) {
        // A destination that matches in port or in terminal passes.
        if (inteiro(b, u"Det_PortoDesCod"_s) != porto && inteiro(b, u"Det_TermDesCod"_s) != terminal) {
            Recusa(PalavrasCotacao({"Destino", "Local"}) + u"/"_s + Tr(u"Terminal"_s) + u": "_s + Diferente);
            return;
        }
    }
}

void TF_CotaTruckEfetiva::ConfereCamposCotacao()
{
    // The names are tested, not the codes. The order of the list is the order in which gaps are
    // reported, one per attempt, and an earlier refusal ends the loop before its first test.
    const struct {
        const char* coluna;
        std::initializer_list<const char*> nome;
    } campos[] = {{"Cot_OriNome", {"Necessário", "Origem", "Local"}},
                  {"Cot_TermOriNome", {"Necessário", "Origem", "Terminal"}},
                  {"Cot_DesNome", {"Necessário", "Destino", "Local"}},
                  {"Cot_TermDesNome", {"Necessário", "Destino", "Terminal"}},
                  {"Cot_TipoExpImp", {"Necessário", "Tipo", "Viagem"}},
                  {"Cot_VendNome", {"Necessário", "Vendedor"}},
                  {"Cot_CustNome", {"Necessário", "Customer"}}};
    for (const auto& c : campos) {
        if (!Erro.isEmpty())
            return;
        if (doCotacao(c.coluna).isEmpty())
            Recusa(PalavrasCotacao(c.nome));
    }
}

void TF_CotaTruckEfetiva::SB_ConfirmaClick()
{
    // The form stays open after a refusal, so the flag of the previous attempt has to go, or each
    // later check would return at once. Diferente must be ready before the master checks build
    // their messages with it.
    Erro.clear();
    Diferente = Tr(u"Diferente"_s).toUpper();
    ConfereCotacao();
    if (RG_Master->itemIndex() == 1)
        ConfereMasterEscolhido();
    ConfereCamposCotacao();
    if (!Erro.isEmpty())
        return;
    // The question comes before the transaction starts, so nothing is held open in the database
    // while the user thinks.
    if (MD.execute(Tr(u"Opção válida, Confirma ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    try {
        db::Transaction unit(session().connection());
        GeraProcessoCotacao();
        unit.commit();
    } catch (...) {
        // The unit is rolled back by now: the rows it applied are back on
        // screen as the database holds them.
        LiberaConsultas();
        ProgressBar1->setValue(0);
        Informa(Tr(u"Problema na altualização."_s) + u"\r\r"_s + PalavrasCotacao({"Necessário", "Refazer"})
                + u"."_s);
        // Passed on after the cleanup, so the guard around the button's handler still receives the
        // original failure.
        throw;
    }
    Informa(Tr(u"Processo gerado com sucesso"_s) + u"."_s);
    close();
}

void TF_CotaTruckEfetiva::LiberaConsultas()
{
    TDM_Truck& t = session().truck();
    TDM_Serv& s = session().serv();
    // Covers the queries that the steps write or read through, whichever step failed. Pending
    // edits are dropped before the close, so that no half-filled row is left waiting to be posted.
    for (db::Query* q : {&t.qyMaster, &t.qyDestino, &t.qyCusMas, &t.qyItens, &t.qyCTCusto, &t.qyCTTaxa, &t.qyCTItem,
                         &s.qyServ, &s.qyAgenda, &s.qyAdicional}) {
        DescartaPendente(*q);
        q->close();
    }
    // The quotation's query is not closed like the others, because the editor behind this dialog
    // still shows it. It only loses its pending edit.
    db::Query& c = cotacaoAberta();
    DescartaPendente(c);
}

void TF_CotaTruckEfetiva::Avanca()
{
    // The number of calls depends on the path. A chosen master and no charges row give four, while
    // a new master with both a cost row and a charges row gives nine, so the value is held at the
    // maximum of six.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

void TF_CotaTruckEfetiva::GeraProcessoCotacao()
{
    ProgressBar1->setRange(0, 6);
    ProgressBar1->setValue(0);
    CodigoHouse = 0;
    // Either branch must leave a valid CodigoMaster, because the house is linked to it.
    if (RG_Master->itemIndex() == 1) {
        // The chosen master, its destinations and its costs stay as they are.
        CodigoMaster = EdCodigo->text().toInt();
    } else {
        CriaMasterCotacao();
        Avanca();
        CriaDestinoCotacao();
        Avanca();
        CopiaCustosMaster();
        Avanca();
    }
    // From here the order is fixed: the house gives the key that notes, charges and goods link to,
    // the totals are summed from the goods already stored, and the log reads the references that
    // the marking step writes.
    CriaHouseCotacao();
    CopiaObsHouse();
    Avanca();
    CopiaTaxasHouse();
    Avanca();
    CopiaItensHouse();
    TotalizaItensHouse();
    Avanca();
    MarcaCotacaoTransferida();
    Avanca();
    GravaLogTransferencia();
    ProgressBar1->setValue(0);
}

void TF_CotaTruckEfetiva::CriaMasterCotacao()
{
    // Comes before the first use of HojeServidor and AgoraServidor. CopiaCustosMaster also relies
    // on this call, as it makes none of its own.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    db::Query& m = session().truck().qyMaster;
    abreVazia(m, u"S_TruckMaster"_s, u"Mat_Codigo < 0"_s);
    m.insert();
    m.fieldByName(u"Mat_TipoParam"_s).setAsString(u"truck"_s);
    m.fieldByName(u"Mat_InclusaoDt"_s).setAsDate(k.HojeServidor);
    m.fieldByName(u"Mat_InclusaoHr"_s).setAsDateTime(k.AgoraServidor);
    copiaLista(m, cotacaoAberta(),
               {{"Mat_OriPortoCod", "Cot_OriCod"},
                {"Mat_OriPortoNome", "Cot_OriNome"},
                {"Mat_OriTermCod", "Cot_TermOriCod"},
                {"Mat_OriTermNome", "Cot_TermOriNome"},
                {"Mat_OriTranspCod", "Cot_TranspCod"},
                {"Mat_OriTranspNome", "Cot_TranspNome"},
                {"Mat_NrDocForn", "Cot_TranspRef"},
                {"Mat_Contato", "Cot_TranspCont"},
                {"Mat_TipoExpImp", "Cot_TipoExpImp"},
                {"Mat_Carga", "Cot_Carga"}});
    CarimbaRegistro(m, u"Mat"_s);
    // The year's number is drawn just before the post, inside the unit.
    TF_EndFuncoes numeros(this);
    numeros.PegaNumeroMaster();
    m.post();
    // Read after the post and before the close, while the new row is still current. Destination,
    // costs and house are all linked through this key.
    CodigoMaster = inteiro(m, u"Mat_Codigo"_s);
    m.close();
}

void TF_CotaTruckEfetiva::CriaDestinoCotacao()
{
    db::Query& d = session().truck().qyDestino;
    abreVazia(d, u"S_TruckDestino"_s, u"Det_Codigo < 0"_s);
    d.insert();
    // The link comes from the step before, so this may only run after CriaMasterCotacao. The
    // quotation names one destination, hence one row.
    d.fieldByName(u"Det_CodMaster"_s).setAsInteger(CodigoMaster);
    copiaLista(d, cotacaoAberta(),
               {{"Det_PortoDesCod", "Cot_DesCod"},
                {"Det_PortoDesNome", "Cot_DesNome"},
                {"Det_TermDesCod", "Cot_TermDesCod"},
                {"Det_TermDesNome", "Cot_TermDesNome"}});
    CarimbaRegistro(d, u"Det"_s);
    d.post();
    d.close();
}

void TF_CotaTruckEfetiva::CopiaCustosMaster()
{
    TDM_Truck& t = session().truck();
    db::Query& o = t.qyCTCusto;
    db::Query& d = t.qyCusMas;
    AbreLinhasCotacao(o, u"S_CotaTruckCusto"_s, u"Ctc_CodCotacao"_s, inteiro(cotacaoAberta(), u"Cot_Codigo"_s));
    const db::CloseOnExit fechaOrigem(o);
    // A quotation without a cost row leaves the new master without one as well. The guard above
    // closes the source query on this early return.
    if (o.isEmpty() || inteiro(o, u"Ctc_Codigo"_s) <= 0)
        return;
    abreVazia(d, u"S_CustoMaster"_s, u"Cum_Codigo < 0"_s);
    const db::CloseOnExit fechaDestino(d);
    d.insert();
    d.fieldByName(u"Cum_CodMaster"_s).setAsInteger(CodigoMaster);
    CarimbaRegistro(d, u"Cum"_s);
    const TF_Constantes& k = session().constantes();
    // Every slot, filled or not, carries who entered the cost line and when.
    for (int n = 1; n <= 14; ++n) {
        // Pairs of name endings, the master's first and the quotation's second. For slot 2, the
        // first pair copies Ctc_Tx2Valor into Cum_Tx2VlrOri.
        const struct {
            const char* para;
            const char* de;
        } colunas[] = {{"VlrOri", "Valor"}, {"Nome", "Nome"},   {"Pgto", "Pgto"},      {"FoNom", "ForNome"},
                       {"Md", "Moeda"},     {"FoCod", "ForCod"}, {"CodClasse", "Classe"}};
        for (const auto& c : colunas)
            copia(d, colunaTx("Cum", n, c.para), o, colunaTx("Ctc", n, c.de));
        d.fieldByName(colunaTx("Cum", n, "OriUsu")).setAsString(k.ENome);
        d.fieldByName(colunaTx("Cum", n, "OriDt")).setAsDate(k.HojeServidor);
    }
    Avanca();
    d.post();
}

void TF_CotaTruckEfetiva::CriaHouseCotacao()
{
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    db::Query& h = session().serv().qyServ;
    // The filter that keeps the result empty is on the link to the master here, not on the row's
    // own key as in the other tables.
    abreVazia(h, u"S_Servico"_s, u"Sv_CodMaster < 0"_s);
    h.insert();
    h.fieldByName(u"Sv_CodMaster"_s).setAsInteger(CodigoMaster);
    h.fieldByName(u"Sv_Data"_s).setAsDate(k.HojeServidor);
    h.fieldByName(u"Sv_Hora"_s).setAsDateTime(k.AgoraServidor);
    // Written outright, so that the new house answers "no" to these three instead of depending on
    // what the insert leaves in them.
    for (const char* c : {"Sv_CargaIMO", "Sv_RecebidaSN", "Sv_EntregaSN"})
        h.fieldByName(QLatin1String(c)).setAsBoolean(false);
    h.fieldByName(u"Sv_Tipo"_s).setAsString(u"Truck"_s);
    h.fieldByName(u"Sv_TipoParam"_s).setAsString(u"truck"_s);
    // Sv_Transf_CodCota is the column ConfereCotacao searches, so this link is what later reveals
    // that the quotation already has a house.
    copiaLista(h, cotacaoAberta(),
               {{"Sv_Transf_CodCota", "Cot_Codigo"},
                {"Sv_Transf_RefCota", "Cot_Numero"},
                {"Sv_VendCod", "Cot_VendCod"},
                {"Sv_VendNome", "Cot_VendNome"},
                {"Sv_CustCod", "Cot_CustCod"},
                {"Sv_CustNome", "Cot_CustNome"},
                {"Sv_ClienteCod", "Cot_ClienteCod"},
                {"Sv_ClienteFanta", "Cot_ClienteNome"},
                {"Sv_ClienteRef", "Cot_ClienteRef"},
                {"Sv_ClienteContato", "Cot_ClienteCont"}});
    h.fieldByName(u"Sv_Descricao"_s).setAsString(u"Trucking"_s);
    CarimbaRegistro(h, u"Sv"_s);
    // The year's number ("-T" for a trucking house), drawn just before the
    // post, inside the unit.
    TF_EndFuncoes numeros(this);
    numeros.PegaNumeroReferencia();
    h.post();
    // Taken while the posted row is still current; the notes, charges, goods and totals all find
    // the house by it.
    CodigoHouse = inteiro(h, u"Sv_Codigo"_s);
    h.close();
}

void TF_CotaTruckEfetiva::CopiaObsHouse()
{
    // Works on the same S_Servico row as CriaHouseCotacao but through another query, which is
    // possible because that step has already posted and closed its own.
    db::Query& a = session().serv().qyAgenda;
    a.close();
    a.SQL = QStringList{u"SELECT"_s,
                        u"Sv_Codigo,    Sv_FollowUp1Dt,   Sv_FollowUp1UsuNo,"_s,
                        u"Sv_AgUsuario, Sv_FollowUp2Dt,   Sv_FollowUp2UsuCo,"_s,
                        u"Sv_AgUsuData, Sv_StatusServico, Sv_FollowUp1UsuCo,"_s,
                        u"Sv_AgUsuHora, Sv_Observacao,    Sv_FollowUp2UsuNo,"_s,
                        u"Sv_Complexo from S_Servico"_s,
                        u"where Sv_Codigo = :pp1"_s};
    a.paramByName(u"pp1"_s).setAsInteger(CodigoHouse);
    a.open();
    const db::CloseOnExit fecha(a);
    // Counts on the row being there: it was posted a moment ago inside the same transaction. Of
    // the quotation's two memos only Cot_Obs_INT is carried over.
    a.edit();
    a.fieldByName(u"Sv_Observacao"_s).setAsString(doCotacao("Cot_Obs_INT"));
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    a.fieldByName(u"Sv_AgUsuario"_s).setAsString(k.ENome);
    a.fieldByName(u"Sv_AgUsuData"_s).setAsDate(k.HojeServidor);
    a.fieldByName(u"Sv_AgUsuHora"_s).setAsDateTime(k.AgoraServidor);
    a.post();
}

void TF_CotaTruckEfetiva::CopiaTaxasHouse()
{
    TDM_Truck& t = session().truck();
    db::Query& o = t.qyCTTaxa;
    db::Query& d = session().serv().qyAdicional;
    AbreLinhasCotacao(o, u"S_CotaTruckTaxa"_s, u"Ctt_CodCotacao"_s, inteiro(cotacaoAberta(), u"Cot_Codigo"_s));
    const db::CloseOnExit fechaOrigem(o);
    // Without a charges row in the quotation, the house gets no S_Adicional row either.
    if (o.isEmpty() || inteiro(o, u"Ctt_CodCotacao"_s) <= 0)
        return;
    abreVazia(d, u"S_Adicional"_s, u"Adc_Codigo < 0"_s);
    const db::CloseOnExit fechaDestino(d);
    d.insert();
    d.fieldByName(u"Adc_CodServ"_s).setAsInteger(CodigoHouse);
    // The percentage is kept in the quotation's own row, not in its charges row, so it is the one
    // value here that comes from the other query.
    copia(d, u"Adc_AdValoremPorc"_s, cotacaoAberta(), u"Cot_AdValoremPorc"_s);
    CarimbaRegistro(d, u"Adc"_s);
    // Rates, local values and receipts stay empty: the charges are still to
    // be settled.
    for (int n = 1; n <= 14; ++n) {
        // Slot n of the charges becomes slot n of the house, so Ctt_Tx2Valor lands in
        // Adc_Tx2VlrOri. There are two pairs fewer than for the costs, because charges carry no
        // supplier.
        const struct {
            const char* para;
            const char* de;
        } colunas[] = {{"VlrOri", "Valor"}, {"Nome", "Nome"}, {"Pgto", "Pgto"}, {"Md", "Moeda"}, {"CodClasse", "Classe"}};
        for (const auto& c : colunas)
            copia(d, colunaTx("Adc", n, c.para), o, colunaTx("Ctt", n, c.de));
    }
    Avanca();
    d.post();
}

void TF_CotaTruckEfetiva::CopiaItensHouse()
{
    TDM_Truck& t = session().truck();
    db::Query& o = t.qyCTItem;
    db::Query& d = t.qyItens;
    AbreLinhasCotacao(o, u"S_CotaTruckItem"_s, u"Cti_CodCotacao"_s, inteiro(cotacaoAberta(), u"Cot_Codigo"_s),
            QLatin1String(kOrdemItensCotacao));
    const db::CloseOnExit fechaOrigem(o);
    // One house line is written for each quotation line, in the order the query was opened with. A
    // quotation without goods lines writes none.
    for (o.first(); !o.eof(); o.next()) {
        // The destination is opened empty again for each line, and the guard closes it at the end
        // of each pass, so no line starts with the previous one still loaded.
        abreVazia(d, u"S_TruckItens"_s, u"Itt_Codigo < 0"_s);
        const db::CloseOnExit fechaDestino(d);
        d.insert();
        d.fieldByName(u"Itt_CodHouse"_s).setAsInteger(CodigoHouse);
        copiaLista(d, o,
                   {{"Itt_Item", "Cti_Item"},
                    {"Itt_Volume", "Cti_Volume"},
                    {"Itt_PesoBruto", "Cti_PesoBruto"},
                    {"Itt_PesoLiquido", "Cti_PesoLiqui"},
                    {"Itt_Cubagem", "Cti_Cubagem"},
                    {"Itt_NrDI", "Cti_NrDI"},
                    {"Itt_DataDI", "Cti_DataDI"},
                    {"Itt_Especie", "Cti_Especie"},
                    {"Itt_MarcasNr", "Cti_MarcasNr"},
                    {"Itt_Fatura", "Cti_Fatura"},
                    {"Itt_ValorFOB", "Cti_ValorFOB"},
                    {"Itt_MoedaFOB", "Cti_MoedaFOB"},
                    {"Itt_ValorCIF", "Cti_ValorCIF"},
                    {"Itt_MoedaCIF", "Cti_MoedaCIF"},
                    {"Itt_IMO", "Cti_IMO"},
                    {"Itt_ONU", "Cti_ONU"},
                    {"Itt_EmbalCod", "Cti_EmbalCod"},
                    {"Itt_EmbalNome", "Cti_EmbalNome"},
                    {"Itt_Descricao", "Cti_Descricao"}});
        CarimbaRegistro(d, u"Itt"_s);
        d.post();
    }
}

void TF_CotaTruckEfetiva::TotalizaItensHouse()
{
    db::Query& b = session().serv().qyBusca;
    // Sums the lines as stored for the house, not those of the quotation, so CopiaItensHouse must
    // have run. Two lines with 10 and 5 volumes give 15 in Sv_NrVol, and if neither has a cubage,
    // Sv_Cubagem is left empty.
    AbreLinhasCotacao(b, u"S_TruckItens"_s, u"Itt_CodHouse"_s, CodigoHouse);
    double volumes = 0, liquido = 0, bruto = 0, cubagem = 0;
    {
        // The inner block ends the use of the shared query as soon as the sums are taken, before
        // the house row is opened for editing.
        const db::CloseOnExit fecha(b);
        for (b.first(); !b.eof(); b.next()) {
            volumes += b.fieldByName(u"Itt_Volume"_s).asFloat();
            liquido += b.fieldByName(u"Itt_PesoLiquido"_s).asFloat();
            bruto += b.fieldByName(u"Itt_PesoBruto"_s).asFloat();
            cubagem += b.fieldByName(u"Itt_Cubagem"_s).asFloat();
        }
    }
    db::Query& h = session().serv().qyServ;
    // The helper filters a table by whatever column it is given. With the key itself as that
    // column, it opens just the house row.
    AbreLinhasCotacao(h, u"S_Servico"_s, u"Sv_Codigo"_s, CodigoHouse);
    const db::CloseOnExit fecha(h);
    h.edit();
    total(h, "Sv_NrVol", volumes);
    total(h, "Sv_PesoLiquido", liquido);
    total(h, "Sv_Peso", bruto);
    total(h, "Sv_Cubagem", cubagem);
    h.post();
}

void TF_CotaTruckEfetiva::MarcaCotacaoTransferida()
{
    db::Connection& conn = session().connection();
    // Both references are read back from the database: the queries that wrote them are closed, and
    // with a chosen master this run never opened its row. Using the session's connection lets the
    // reads see the rows the transaction has not yet committed.
    const QString refMaster = conn.scalar(u"SELECT Mat_RefMaster from S_TruckMaster where Mat_Codigo = :pp1"_s,
                                          {{u"pp1"_s, CodigoMaster}})
                                  .toString();
    const QString refHouse =
        conn.scalar(u"SELECT Sv_Referencia from S_Servico where Sv_Codigo = :pp1"_s, {{u"pp1"_s, CodigoHouse}})
            .toString();
    db::Query& c = cotacaoAberta();
    c.edit();
    // The row's own stamp changes with the transfer, so an editor that read
    // the quotation before cannot save the empty transfer back over it.
    CarimbaRegistro(c, u"Cot"_s);
    const TF_Constantes& k = session().constantes();
    c.fieldByName(u"Cot_Transf_Usuario"_s).setAsString(k.ENome);
    c.fieldByName(u"Cot_Transf_Data"_s).setAsDate(k.HojeServidor);
    c.fieldByName(u"Cot_Transf_Hora"_s).setAsDateTime(k.AgoraServidor);
    c.fieldByName(u"Cot_Transf_RefMas"_s).setAsString(refMaster);
    // A value above 0 here is what makes ConfereCotacao refuse the quotation the next time.
    c.fieldByName(u"Cot_Transf_CodHou"_s).setAsInteger(CodigoHouse);
    c.fieldByName(u"Cot_Transf_RefHou"_s).setAsString(refHouse);
    c.fieldByName(u"Cot_Status"_s).setAsString(u"Book"_s);
    c.post();
}

void TF_CotaTruckEfetiva::GravaLogTransferencia()
{
    // Reads the references from the quotation's row, so it has to follow MarcaCotacaoTransferida.
    // The commit comes only afterwards, so a failure raised here still undoes the whole transfer.
    db::Query& c = cotacaoAberta();
    history::GravaAlteracaoMaster(*this, c.fieldByName(u"Cot_Codigo"_s).asString(), u"U_CotaTruck_Obs"_s,
                                  {Tr(u"Transferência"_s) + u":"_s,
                                   u"Ref Master:  "_s + texto(c, u"Cot_Transf_RefMas"_s),
                                   u"Ref House:  "_s + texto(c, u"Cot_Transf_RefHou"_s)});
}
