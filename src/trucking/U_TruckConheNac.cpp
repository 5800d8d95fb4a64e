/*
 * Keeps the national waybill of the house current in qyServ: creates it on first showing, then
 * edits, calculates, numbers, prints and mails it. The work centres on one row in qyTrHoNac, whose
 * state decides what a button may do: calculating needs an edited row, numbering and printing a
 * saved one. LeDadosHouse gathers the house's present data both for creating the row and for
 * comparing it later, and LeEntrada feeds the calculation. Both read through the one query
 * qyBusca, so values must be taken out before the next search replaces them.
 */
#include "trucking/U_TruckConheNac.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/ScrollPage.h"
#include "platform/ui/Widgets.h"
#include "lookups/U_ChamaClientePre.h"
#include "registrations/Registration.h"
#include "registrations/U_Cliente.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "billing/NFParametro.h"
#include "billing/SerieNF.h"
#include "data/U_DM_Fin.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "trucking/CalculoConhecimento.h"
#include "trucking/SerieCTRC.h"
#include "trucking/U_CTRC_Altera.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckConheNacObs.h"
#include "trucking/U_TruckConheNacOpcao.h"
#include "trucking/U_End_Conhecimento.h"
#include "trucking/U_SolColEntPDF.h"
#include "trucking/EmailConhecimento.h"
#include "documents/Documents.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

db::Query& conhecimentoNac()
{
    return session().truck().qyTrHoNac;
}

db::Query& houseNac()
{
    return session().serv().qyServ;
}

// The index is the party number used throughout the screen: the prefixes, the words and the button
// arrays of the constructor, BotaoParte and Traduz all follow this order. A party added or moved
// in one of them must be moved in all.
const char* const kPrefixosParte[TF_TruckConheNac::Partes] = {"Rem", "Des", "Con", "Emp"};
// The word of "Necessário ..." when a party is missing.
const char* const kPalavrasParte[TF_TruckConheNac::Partes] = {"Remetente", "Destinatário", "Consignatário",
                                                               "Empresa / Redespacho:"};
// A party's seven columns and the client columns they copy.
const std::pair<const char*, const char*> kColunasParte[] = {
    {"Cod", "Cl_Codigo"}, {"Nome", "Cl_Nome"},   {"Ende", "Cl_End"},         {"Cidade", "Cl_Cid"},
    {"Estado", "Cl_Est"}, {"CNPJ", "Cl_CGC"},    {"Inscr", "Cl_Inscricao"},
};

// Builds a party's column name: prefix "Rem" with suffix "CNPJ" gives Tchn_Rem_CNPJ.
QString colunaParte(int parte, const char* sufixo)
{
    return u"Tchn_"_s + QLatin1String(kPrefixosParte[parte]) + u"_"_s + QLatin1String(sufixo);
}

QString colunaTick(int n)
{
    return u"Tchn_CTRC_Tx%1"_s.arg(n);
}

// The body fields and their display formats; the computed and copied ones
// are read-only.
struct CampoNac {
    // The column of the waybill row. FormatoExibicao searches the tables by this name, and the
    // editor's object name is cut from it.
    const char* campo;
    const char* rotulo;
    // An empty format means that the editor gets none, so the pointer must be an empty text and
    // never null: its first character is tested.
    const char* formato;
    // Applies to the editor built from the table entry. The request page shows some of these
    // columns again through editors of its own that can be typed in.
    bool somenteLeitura;
};

const char* const kValor = "###,###,##0.00";

const CampoNac kCamposCorpo[] = {
    {"Tchn_C_Prestacao", "Natureza da Prestação", "", false},
    {"Tchn_C_Codigo", "Código", "", false},
    {"Tchn_C_Cidade", "Data/Cidade", "", false},
    {"Tchn_C_Data", "Data", "dd/MM/yyyy", true},
    {"Tchn_C_Natureza", "Natureza", "", true},
    {"Tchn_C_NF", "Nota Fiscal", "", true},
    {"Tchn_C_DI", "D.I.", "", true},
    {"Tchn_C_REF", "Referência", "", true},
    {"Tchn_C_Valor", "Valor", kValor, true},
    {"Tchn_C_Kls", "Peso", "###,###,##0.000", true},
    {"Tchn_C_Volume", "Volume", "###,###,##0", true},
    {"Tchn_C_Especie", "Espécie", "", true},
    {"Tchn_C_Marcas", "Marcas", "", true},
    {"Tchn_C_Coleta", "Coleta", "", false},
    {"Tchn_C_Entrega", "Entrega", "", false},
    {"Tchn_C_Moto1", "Motorista", "", false},
    {"Tchn_C_Veiculo1", "Veículo", "", false},
    {"Tchn_C_Obs1", "Observação", "", false},
    {"Tchn_C_Obs2", "", "", false},
    {"Tchn_C_Obs3", "", "", false},
    {"Tchn_C_FretePeso", "Frete Kg/M3 R$", kValor, true},
    {"Tchn_C_Branco", "", "", false},
    {"Tchn_C_FreteValor", "Frete Valor", kValor, true},
    {"Tchn_C_SecCat", "Sec. Cat. R$", kValor, false},
    {"Tchn_C_Empilha", "Empilhadeira", kValor, false},
    {"Tchn_C_DescCarga", "Desc. Carga", kValor, false},
    {"Tchn_C_Pedagio", "Pedágio", kValor, true},
    {"Tchn_C_Seguro", "Seguro R$", kValor, false},
    {"Tchn_C_Despacho", "Despacho", kValor, false},
    {"Tchn_C_Outros", "Outros", kValor, true},
    {"Tchn_C_BaseCalc", "Base de Cálculo", kValor, true},
    {"Tchn_C_Aliquota", "Alíquota", "###,###,##0.0", false},
    {"Tchn_C_ICMS", "ICMS", kValor, true},
    {"Tchn_C_Total", "Total", kValor, true},
    {"Tchn_CTRC_Nr", "Nº", "", true},
};

// The request page: dates, times, the document, dimensions and observations.
const CampoNac kCamposPedido[] = {
    {"Tchn_Col_Data", "", "dd/MM/yyyy", false}, {"Tchn_Col_Hora", "", "HH:mm", false},
    {"Tchn_Ent_Data", "", "dd/MM/yyyy", false}, {"Tchn_Ent_Hora", "", "HH:mm", false},
    {"Tchn_MawbAwb", "Conhecimento", "", false}, {"Tchn_Dimensao", "Dimensão", "", false},
    {"Tchn_CE_Obs1", "Observação", "", false},   {"Tchn_CE_Obs2", "", "", false},
    {"Tchn_CE_Obs3", "", "", false},             {"Tchn_CE_Obs4", "", "", false},
};

// The words of the company party button, the request page and its places,
// by the language index 1, 2, 3.
struct TextosIdioma {
    const char* redespacho;
    const char* pedido;
    const char* local;
    const char* coleta;
    const char* entrega;
};

const TextosIdioma kTextosIdioma[3] = {
    {"Empr/Redespacho", "Solicitação - Coleta/Entrega", "Local", "COLETA", "ENTREGA"},
    {"Cia/Redispatch", "Solicitation - Collect/Delivery", "Local", "COLLECTION", "DELIVERY"},
    {"Empr/Reexpedición", "Orden de Servicio/Comprobante de Entrega", "Lugar", "RETIRO", "ENTREGA"},
};

// Blanks around the code are ignored but case is not: " imp " gives IMPORTACAO, while "IMP" or an
// unknown code gives an empty text.
QString naturezaViagem(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("imp"))
        return u"IMPORTACAO"_s;
    if (t == QLatin1String("exp"))
        return u"EXPORTACAO"_s;
    if (t == QLatin1String("nac"))
        return u"NACIONAL"_s;
    return {};
}

// An amount the calculation writes; an empty value is stored as null.
void gravaValorNac(db::Query& q, const char* campo, std::optional<double> v)
{
    if (v)
        q.fieldByName(QLatin1String(campo)).setAsFloat(*v);
    else
        q.fieldByName(QLatin1String(campo)).clear();
}

// Builds the query for the charge slots of one house as lines of SQL. For slot 1 the names are
// Adc_Tx1Nome, Adc_Tx1VlrOri and Adc_Tx1Md. The ad valorem percentage is appended after the last
// currency column, where no trailing comma is due, and LeEntrada may read it only when it was
// asked for here.
QStringList colunasTaxas(bool comAdValorem)
{
    QStringList nomes, valores, moedas;
    for (int n = 1; n <= conhecimento::Slots; ++n) {
        nomes << u"Adc_Tx%1Nome"_s.arg(n);
        valores << u"Adc_Tx%1VlrOri"_s.arg(n);
        moedas << u"Adc_Tx%1Md"_s.arg(n);
    }
    QString ultima = moedas.join(u", "_s);
    if (comAdValorem)
        ultima += u", Adc_AdValoremPorc"_s;
    return {u"SELECT"_s, nomes.join(u", "_s) + u","_s, valores.join(u", "_s) + u","_s, ultima, u"from S_Adicional"_s,
            u"where Adc_CodServ = :pp1"_s};
}

} // namespace

// Builds the three pages on one data source, so an editor that repeats a column on another page
// shows the same value of the same row. Nothing is read here: FormShow opens the row, and Traduz
// sets the captions that are left blank.
TF_TruckConheNac::TF_TruckConheNac(QWidget* owner)
    : ui::Form(owner), qyTaxas(&session().connection()), qyBusca(&session().connection())
{
    setObjectName(u"F_TruckConheNac"_s);
    setWindowTitle(u"C.T.R.C."_s);
    db::DataSource* fonte = &session().truck().DS_TrHoNac;

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action, so that the text being
    // typed reaches the row first.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Edit = ui::textButton(Panel1, "SB_Edit", u"Editar"_s, u"Editar"_s);
    SB_Grava = ui::textButton(Panel1, "SB_Grava", u"Gravar"_s, u"Gravar"_s);
    SB_Cancela = ui::textButton(Panel1, "SB_Cancela", u"Cancelar"_s, u"Cancelar"_s);
    SB_ArqCliente = ui::textButton(Panel1, "SB_ArqCliente", u"Cliente"_s, u"Cliente"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Edit, SB_Grava, SB_Cancela, SB_ArqCliente, SB_Calendario})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TS_Geral = named(new QWidget, "TS_Geral");
    TS_CTRC = named(new QWidget, "TS_CTRC");
    TS_ColEnt = named(new QWidget, "TS_ColEnt");
    PageControl1->addTab(TS_Geral, u"GERAL"_s);
    PageControl1->addTab(TS_CTRC, u"C.T.R.C."_s);
    // The request page sits inside a scroll page, and that scroll page is the tab. Traduz
    // therefore looks the tab up by SP_ColEnt and not by TS_ColEnt.
    SP_ColEnt = named(new ui::ScrollPage(nullptr, TS_ColEnt), "SP_ColEnt");
    PageControl1->addTab(SP_ColEnt, u"Solicitação - Coleta/Entrega"_s);

    // Makes an editor bound to one waybill column. The object name drops the five characters
    // "Tchn_": Tchn_C_Valor becomes DBE_C_Valor.
    auto edita = [fonte](QWidget* pai, const QString& campo, const char* formato, bool somenteLeitura) {
        auto* e = named(new ui::DBEdit(pai), ("DBE_" + campo.mid(5).toLatin1()).constData());
        e->setDataSource(fonte);
        e->setDataField(campo);
        if (*formato)
            e->setDisplayFormat(QLatin1String(formato));
        e->setReadOnly(somenteLeitura);
        return e;
    };

    // GERAL: the four parties.
    auto* geral = new QGridLayout(TS_Geral);
    const char* escolhe[Partes] = {"SB_Remetente", "SB_Destinatario", "SB_Consignatario", "SB_Redespacho"};
    const char* apaga[Partes] = {"SB_CancRemetente", "SB_CancDestinatario", "SB_CancConsignatario", "SB_CancEmpresa"};
    const char* abre[Partes] = {"SB_AbreRemetente", "SB_AbreDestinatario", "SB_AbreConsignatario", "SB_AbreEmpresa"};
    QToolButton** escolheM[Partes] = {&SB_Remetente, &SB_Destinatario, &SB_Consignatario, &SB_Redespacho};
    QToolButton** apagaM[Partes] = {&SB_CancRemetente, &SB_CancDestinatario, &SB_CancConsignatario, &SB_CancEmpresa};
    QToolButton** abreM[Partes] = {&SB_AbreRemetente, &SB_AbreDestinatario, &SB_AbreConsignatario, &SB_AbreEmpresa};
    for (int p = 0; p < Partes; ++p) {
        auto* g = new QGroupBox(TS_Geral);
        auto* l = new QGridLayout(g);
        const QString palavra = p == Empresa ? u"Empr/Redespacho"_s : QString::fromUtf8(kPalavrasParte[p]);
        *escolheM[p] = ui::textButton(g, escolhe[p], palavra, palavra);
        *apagaM[p] = ui::textButton(g, apaga[p], u"X"_s, QString());
        *abreM[p] = ui::textButton(g, abre[p], u"..."_s, QString());
        L_CNPJ[p] = named(new QLabel(u"C.N.P.J."_s, g), ("L_CNPJ_" + QByteArray::number(p + 1)).constData());
        L_Cidade[p] = named(new QLabel(u"Cidade"_s, g), ("L_Cidade_" + QByteArray::number(p + 1)).constData());
        l->addWidget(*escolheM[p], 0, 0);
        l->addWidget(*apagaM[p], 0, 1);
        l->addWidget(*abreM[p], 0, 2);
        // Each line has its caption beside it and the rest of the box's width.
        QWidget* linhas[std::size(kColunasParte)];
        for (size_t i = 0; i < std::size(kColunasParte); ++i) {
            // The party lines are read-only because their seven columns are filled together from a
            // client record by EscolheParte and emptied together by ApagaParte. Typing over one
            // would leave it at odds with the client code.
            linhas[i] = edita(g, colunaParte(p, kColunasParte[i].first), "", true);
            // Room for 25 capitals: a company's name, a street, a tax number.
            linhas[i]->setMinimumWidth(linhas[i]->fontMetrics().horizontalAdvance(QString(25, u'N')));
        }
        // The numbers index kColunasParte, so reordering that table would put values beside the
        // wrong captions. City (3) and tax number (5) are missing here and placed below, since
        // their captions are labels that Traduz rewrites.
        ui::addLabeled(l, g,
                       {{"Código", linhas[0], 1, 0, 3},
                        {"Nome", linhas[1], 2, 0, 3},
                        {"Endereço", linhas[2], 3, 0, 3},
                        {"Estado", linhas[4], 5, 0, 3},
                        {"Inscr. Estadual", linhas[6], 7, 0, 3}});
        l->addWidget(L_Cidade[p], 4, 0);
        l->addWidget(linhas[3], 4, 1, 1, 3);
        l->addWidget(L_CNPJ[p], 6, 0);
        l->addWidget(linhas[5], 6, 1, 1, 3);
        l->setColumnStretch(3, 1);
        geral->addWidget(g, p / 2, p % 2);
    }
    CB_EmpRede = named(new QCheckBox(u"Não imprimir"_s, TS_Geral), "CB_EmpRede");
    geral->addWidget(CB_EmpRede, 2, 0);

    // C.T.R.C.: the body, the ticks, the freight side and the number.
    auto* corpo = new QGridLayout(TS_CTRC);
    int i = 0;
    for (const CampoNac& c : kCamposCorpo) {
        corpo->addWidget(new QLabel(QString::fromUtf8(c.rotulo), TS_CTRC), i / 3, (i % 3) * 2);
        ui::DBEdit* e = edita(TS_CTRC, QLatin1String(c.campo), c.formato, c.somenteLeitura);
        // CriaConhecimento later colours this editor, so its pointer is kept. If the column left
        // kCamposCorpo, DBE_C_Valor would never be set.
        if (QLatin1String(c.campo) == QLatin1String("Tchn_C_Valor"))
            DBE_C_Valor = e;
        // Three fields per row, each taking a caption column and an editor column. Field 4 lands
        // in row 1, with its caption in column 2 and its editor in column 3.
        corpo->addWidget(e, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // First row below the fields. With the table's 35 entries the last one, index 34, is in row
    // 11, and 35 / 3 + 1 gives 12.
    const int linhaTicks = i / 3 + 1;
    GB_Conceitos = named(new QGroupBox(u"Conceitos"_s, TS_CTRC), "GB_Conceitos");
    auto* conceitos = new QGridLayout(GB_Conceitos);
    for (int n = 1; n <= conhecimento::Slots; ++n) {
        auto* t = named(new ui::DBCheckBox(QString(), GB_Conceitos), ("DBCB_Tx" + QByteArray::number(n)).constData());
        t->setDataSource(fonte);
        t->setDataField(colunaTick(n));
        DBCB_Tx[n - 1] = t;
        // Seven ticks per row: slot 8 starts row 1. Calcular stands in row 2, so the two rows
        // above it have room for 14 slots.
        conceitos->addWidget(t, (n - 1) / 7, (n - 1) % 7);
    }
    SB_Calcular = ui::textButton(GB_Conceitos, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    conceitos->addWidget(SB_Calcular, 2, 0);
    corpo->addWidget(GB_Conceitos, linhaTicks, 0, 1, 6);
    DBCB_APG = named(new ui::DBCheckBox(u"A Pagar"_s, TS_CTRC), "DBCB_APG");
    DBCB_APG->setDataSource(fonte);
    DBCB_APG->setDataField(u"Tchn_Frete_APG"_s);
    DBCB_PG = named(new ui::DBCheckBox(u"Pago"_s, TS_CTRC), "DBCB_PG");
    DBCB_PG->setDataSource(fonte);
    DBCB_PG->setDataField(u"Tchn_Frete_PG"_s);
    corpo->addWidget(DBCB_APG, linhaTicks + 1, 0);
    corpo->addWidget(DBCB_PG, linhaTicks + 1, 1);
    GB_Numero = named(new QGroupBox(u"C.T.R.C.  Nº"_s, TS_CTRC), "GB_Numero");
    auto* numero = new QHBoxLayout(GB_Numero);
    SB_Numero = ui::textButton(GB_Numero, "SB_Numero", u"Gravar"_s, u"Gravar"_s);
    numero->addWidget(SB_Numero);
    corpo->addWidget(GB_Numero, linhaTicks + 1, 2, 1, 2);
    SB_PDF = ui::textButton(TS_CTRC, "SB_PDF", u"PDF"_s, u"PDF"_s);
    SB_Email_CRTC = ui::textButton(TS_CTRC, "SB_Email_CRTC", u"Email"_s, u"Email"_s);
    corpo->addWidget(SB_PDF, linhaTicks + 1, 4);
    corpo->addWidget(SB_Email_CRTC, linhaTicks + 1, 5);

    // The request page.
    auto* pedido = new QGridLayout(TS_ColEnt);
    L_Cole = named(new QLabel(TS_ColEnt), "L_Cole");
    L_Loc_Col = named(new QLabel(TS_ColEnt), "L_Loc_Col");
    L_Entre = named(new QLabel(TS_ColEnt), "L_Entre");
    L_Loc_Ent = named(new QLabel(TS_ColEnt), "L_Loc_Ent");
    L_Dt_Col = named(new QLabel(TS_ColEnt), "L_Dt_Col");
    L_Hr_Col = named(new QLabel(TS_ColEnt), "L_Hr_Col");
    L_Dt_Ent = named(new QLabel(TS_ColEnt), "L_Dt_Ent");
    L_Hr_Ent = named(new QLabel(TS_ColEnt), "L_Hr_Ent");
    GB_Emb = named(new QGroupBox(TS_ColEnt), "GB_Emb");
    auto* emb = new QHBoxLayout(GB_Emb);
    ui::DBEdit* especie = edita(GB_Emb, u"Tchn_C_Especie"_s, "", false);
    // The kind of goods already has an editor on the C.T.R.C. page, so this one gets the suffix
    // _Sol to keep the two object names apart.
    especie->setObjectName(especie->objectName() + u"_Sol"_s);
    emb->addWidget(especie);
    SB_Atualoza = ui::textButton(TS_ColEnt, "SB_Atualoza", u"Atualizar Dados"_s, QString());
    SB_Rem = ui::textButton(TS_ColEnt, "SB_Rem", u"..."_s, QString());
    SB_Des = ui::textButton(TS_ColEnt, "SB_Des", u"..."_s, QString());
    SB_Cli = ui::textButton(TS_ColEnt, "SB_Cli", u"..."_s, QString());
    SpeedButton1 = ui::textButton(TS_ColEnt, "SpeedButton1", u"Calendário"_s, u"Calendário"_s);
    SB_SolCoEntPrint = ui::textButton(TS_ColEnt, "SB_SolCoEntPrint", u"Impressão"_s, u"Impressão"_s);
    SB_SolCoEntPDF = ui::textButton(TS_ColEnt, "SB_SolCoEntPDF", u"PDF"_s, u"PDF"_s);
    SB_Email_SoCoEn = ui::textButton(TS_ColEnt, "SB_Email_SoCoEn", u"Email"_s, u"Email"_s);
    // A null column means that the editor comes from the next entry of kCamposPedido. The four
    // nulls use up its first four entries in order: collection date and time, then delivery date
    // and time. Changing the order of either table would put dates beside time captions.
    const std::pair<QLabel*, const char*> rotulados[] = {
        {L_Loc_Col, "Tchn_C_Coleta"}, {L_Dt_Col, nullptr}, {L_Hr_Col, nullptr},
        {L_Loc_Ent, "Tchn_C_Entrega"}, {L_Dt_Ent, nullptr}, {L_Hr_Ent, nullptr}};
    int linha = 0;
    pedido->addWidget(L_Cole, linha++, 0);
    const CampoNac* proximo = kCamposPedido;
    for (const auto& [rotulo, campo] : rotulados) {
        if (rotulo == L_Loc_Ent)
            pedido->addWidget(L_Entre, linha++, 0);
        pedido->addWidget(rotulo, linha, 0);
        if (campo) {
            pedido->addWidget(edita(TS_ColEnt, QLatin1String(campo), "", false), linha++, 1);
        } else {
            pedido->addWidget(edita(TS_ColEnt, QLatin1String(proximo->campo), proximo->formato, false), linha++, 1);
            ++proximo;
        }
    }
    // Goes on where the loop above stopped, with the fifth entry, Tchn_MawbAwb. From here the
    // captions come from the table itself.
    for (; proximo != std::end(kCamposPedido); ++proximo) {
        pedido->addWidget(new QLabel(QString::fromUtf8(proximo->rotulo), TS_ColEnt), linha, 0);
        pedido->addWidget(edita(TS_ColEnt, QLatin1String(proximo->campo), proximo->formato, false), linha++, 1);
    }
    // The request shows some body fields again, editable.
    for (const char* campo : {"Tchn_C_NF", "Tchn_C_Volume", "Tchn_C_Kls", "Tchn_C_Valor", "Tchn_C_REF", "Tchn_C_Marcas",
                              "Tchn_Rem_Nome", "Tchn_Des_Nome", "Tchn_Emp_Nome"})
    {
        // Named apart from the same fields of the other pages.
        const QByteArray formato = FormatoExibicao(QLatin1String(campo)).toLatin1();
        ui::DBEdit* e = edita(TS_ColEnt, QLatin1String(campo), formato.constData(), false);
        e->setObjectName(e->objectName() + u"_Sol"_s);
        pedido->addWidget(e, linha++, 1);
    }
    pedido->addWidget(GB_Emb, linha++, 0, 1, 2);
    auto* botoesPedido = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Rem, SB_Des, SB_Cli, SB_Atualoza, SpeedButton1,
                                                      SB_SolCoEntPrint, SB_SolCoEntPDF, SB_Email_SoCoEn})
        botoesPedido->addWidget(w);
    pedido->addLayout(botoesPedido, linha, 0, 1, 2);

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    for (int p = 0; p < 2; ++p) {
        StatusPanel[p] = new QLabel(StatusBar1);
        StatusBar1->addWidget(StatusPanel[p], p);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Panel1);
    tudo->addWidget(PageControl1, 1);
    tudo->addWidget(StatusBar1);

    // Connects a button to a method through ui::guard. Several buttons may share a method, as the
    // two calendar buttons do.
    auto liga = [this](QAbstractButton* b, void (TF_TruckConheNac::*clique)()) {
        connect(b, &QAbstractButton::clicked, this, ui::guard([this, clique] { (this->*clique)(); }));
    };
    liga(SB_Edit, &TF_TruckConheNac::SB_EditClick);
    liga(SB_Grava, &TF_TruckConheNac::SB_GravaClick);
    liga(SB_Cancela, &TF_TruckConheNac::SB_CancelaClick);
    liga(SB_Calcular, &TF_TruckConheNac::SB_CalcularClick);
    liga(SB_Numero, &TF_TruckConheNac::SB_NumeroClick);
    liga(SB_ArqCliente, &TF_TruckConheNac::SB_ArqClienteClick);
    liga(SB_Calendario, &TF_TruckConheNac::SB_CalendarioClick);
    liga(SpeedButton1, &TF_TruckConheNac::SB_CalendarioClick);
    liga(DBCB_APG, &TF_TruckConheNac::DBCB_APGClick);
    liga(DBCB_PG, &TF_TruckConheNac::DBCB_PGClick);
    liga(SB_Remetente, &TF_TruckConheNac::SB_RemetenteClick);
    liga(SB_Destinatario, &TF_TruckConheNac::SB_DestinatarioClick);
    liga(SB_Consignatario, &TF_TruckConheNac::SB_ConsignatarioClick);
    liga(SB_Redespacho, &TF_TruckConheNac::SB_RedespachoClick);
    liga(SB_CancRemetente, &TF_TruckConheNac::SB_CancRemetenteClick);
    liga(SB_CancDestinatario, &TF_TruckConheNac::SB_CancDestinatarioClick);
    liga(SB_CancConsignatario, &TF_TruckConheNac::SB_CancConsignatarioClick);
    liga(SB_CancEmpresa, &TF_TruckConheNac::SB_CancEmpresaClick);
    liga(SB_AbreRemetente, &TF_TruckConheNac::SB_AbreRemetenteClick);
    liga(SB_AbreDestinatario, &TF_TruckConheNac::SB_AbreDestinatarioClick);
    liga(SB_AbreConsignatario, &TF_TruckConheNac::SB_AbreConsignatarioClick);
    liga(SB_AbreEmpresa, &TF_TruckConheNac::SB_AbreEmpresaClick);
    // The request page's buttons open the sender, the recipient and the company.
    liga(SB_Rem, &TF_TruckConheNac::SB_AbreRemetenteClick);
    liga(SB_Des, &TF_TruckConheNac::SB_AbreDestinatarioClick);
    liga(SB_Cli, &TF_TruckConheNac::SB_AbreEmpresaClick);
    liga(BB_Fechar, &TF_TruckConheNac::BB_FecharClick);
    liga(SB_PDF, &TF_TruckConheNac::SB_PDFClick);
    liga(SB_SolCoEntPrint, &TF_TruckConheNac::SB_SolCoEntPrintClick);
    liga(SB_SolCoEntPDF, &TF_TruckConheNac::SB_SolCoEntPDFClick);
    liga(SB_Email_CRTC, &TF_TruckConheNac::SB_Email_CRTCClick);
    liga(SB_Email_SoCoEn, &TF_TruckConheNac::SB_Email_SoCoEnClick);
    registerTexts();
}

// The query belongs to the session and outlives the screen, so it is left closed and out of edit
// for whoever opens it next. The pending edit is cancelled before closing. The work runs guarded
// because an exception leaving a destructor would end the program.
TF_TruckConheNac::~TF_TruckConheNac()
{
    // An edit not saved goes with the screen.
    ui::runGuarded([] {
        db::Query& q = conhecimentoNac();
        if (q.active() && q.state() != db::DsState::Browse)
            q.cancel();
        q.close();
    });
}

// Reads the waybill by the code of the current house, so that house must be current before the
// screen is shown. A waybill code of 0 is taken to mean that none exists yet, and one is created
// and posted at once. The calculation that follows finds the row in browse, so it only names and
// enables the ticks.
void TF_TruckConheNac::FormShow()
{
    db::Query& q = conhecimentoNac();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckConheHouNac"_s, u"where Tchn_CodHouse = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(houseNac(), u"Sv_Codigo"_s).toInt());
    q.open();
    if (db::currentValue(q, u"Tchn_Codigo"_s).toInt() == 0)
        CriaConhecimento();
    CalculaConhecimento();
    Traduz();
    PageControl1->setCurrentIndex(0);
    Botoes(false);
    MostraModo();
}

// Replaces whatever qyBusca held. Callers loop over the rows or copy the values before calling
// again, and no result survives a second search.
void TF_TruckConheNac::AbreBusca(const QStringList& sql, const QList<std::pair<QString, QVariant>>& params)
{
    qyBusca.close();
    qyBusca.SQL = sql;
    for (const auto& [nome, valor] : params)
        qyBusca.paramByName(nome).setValue(valor);
    qyBusca.open();
}

// Collects what the house, its master, goods, driver and vehicles say now, without writing to the
// waybill. CriaConhecimento stores the result in a new row, and ComparaCampos sets it against an
// existing one. Since both use this method, a waybill just created differs from its house only
// through later changes.
TF_TruckConheNac::DadosHouse TF_TruckConheNac::LeDadosHouse()
{
    db::Query& s = houseNac();
    db::Query& m = session().truck().qyMaster;
    const int house = db::currentValue(s, u"Sv_Codigo"_s).toInt();
    DadosHouse d;
    d.natureza = naturezaViagem(db::currentText(m, u"Mat_TipoExpImp"_s));
    d.coleta = conhecimento::local(db::currentText(m, u"Mat_OriPortoNome"_s), db::currentText(m, u"Mat_OriTermNome"_s));
    AbreBusca({u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s, u"where Det_Codigo = :pp1"_s},
              {{u"pp1"_s, db::currentValue(s, u"Sv_CodDestino"_s).toInt()}});
    d.entrega = conhecimento::local(db::currentText(qyBusca, u"Det_PortoDesNome"_s),
                                    db::currentText(qyBusca, u"Det_TermDesNome"_s));

    const QList<std::pair<QString, QVariant>> daHouse{{u"pp1"_s, house}};
    // The same search runs twice: the invoice column fills notas and the declaration column fills
    // declaracoes. The values are collected first because the target text is built from the whole
    // list.
    for (const auto& [coluna, destino] : {std::pair{u"Itt_Fatura"_s, &d.notas}, std::pair{u"Itt_NrDI"_s, &d.declaracoes}}) {
        AbreBusca({u"SELECT "_s + coluna + u" from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s}, daHouse);
        QStringList valores;
        for (; !qyBusca.eof(); qyBusca.next())
            valores << qyBusca.fieldByName(coluna).asString();
        *destino = conhecimento::juntaLinhas(valores);
    }
    d.referencia = db::currentText(s, u"Sv_Referencia"_s);

    AbreBusca({u"SELECT"_s, u"Itt_ValorCif, Itt_MoedaCif, Itt_PesoBruto, Itt_Volume,"_s,
               u"Itt_Especie, Itt_MarcasNr from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s},
              daHouse);
    std::vector<conhecimento::Mercadoria> linhas;
    for (; !qyBusca.eof(); qyBusca.next()) {
        conhecimento::Mercadoria l;
        l.valorCIF = qyBusca.fieldByName(u"Itt_ValorCif"_s).asFloat();
        l.moedaCIF = qyBusca.fieldByName(u"Itt_MoedaCif"_s).asString();
        l.pesoBruto = qyBusca.fieldByName(u"Itt_PesoBruto"_s).asFloat();
        l.volume = qyBusca.fieldByName(u"Itt_Volume"_s).asFloat();
        l.especie = qyBusca.fieldByName(u"Itt_Especie"_s).asString();
        l.marcas = qyBusca.fieldByName(u"Itt_MarcasNr"_s).asString();
        linhas.push_back(l);
    }
    d.mercadorias = conhecimento::somaMercadorias(linhas);

    AbreBusca({u"SELECT * from S_Motorista"_s, u"where Mot_Codigo = :pp1"_s},
              {{u"pp1"_s, db::currentValue(s, u"Sv_MotoCod"_s).toInt()}});
    d.motorista = conhecimento::motorista(db::currentText(qyBusca, u"Mot_Nome"_s), db::currentText(qyBusca, u"Mot_RG"_s),
                                          db::currentText(qyBusca, u"Mot_CNH"_s));

    // The four vehicle slots of the house become pp1 to pp4. Joined with "or", a vehicle entered
    // in two slots matches its row once and is listed once. The query sets no order, so the texts
    // need not follow the slots.
    QList<std::pair<QString, QVariant>> veiculos;
    for (int v = 1; v <= 4; ++v)
        veiculos.append({u"pp%1"_s.arg(v), db::currentValue(s, u"Sv_CodVei_%1"_s.arg(v)).toInt()});
    AbreBusca({u"SELECT Tve_Descricao, Tve_Placa from S_TruckVeiculo"_s, u"where Tve_Codigo = :pp1"_s,
               u"   or Tve_Codigo = :pp2"_s, u"   or Tve_Codigo = :pp3"_s, u"   or Tve_Codigo = :pp4"_s},
              veiculos);
    for (; !qyBusca.eof(); qyBusca.next())
        d.veiculos += conhecimento::veiculo(qyBusca.fieldByName(u"Tve_Descricao"_s).asString(),
                                            qyBusca.fieldByName(u"Tve_Placa"_s).asString());
    qyBusca.close();
    d.observacao = db::currentText(s, u"Sv_ClienteRef"_s);
    return d;
}

// Inserts and posts the house's waybill: fixed defaults first, then the client as the company
// party, then the data read from the house, and last the amounts. The calculation must come before
// the post, because CalculaConhecimento writes amounts only while the row is in insert or edit.
void TF_TruckConheNac::CriaConhecimento()
{
    db::Query& q = conhecimentoNac();
    db::Query& s = houseNac();
    db::Query& m = session().truck().qyMaster;
    const int house = db::currentValue(s, u"Sv_Codigo"_s).toInt();
    auto campo = [&q](const QString& nome) { return q.fieldByName(nome); };

    q.insert();
    campo(u"Tchn_CodHouse"_s).setAsInteger(house);
    campo(u"Tchn_C_REF"_s).setAsString(db::currentText(s, u"Sv_Referencia"_s));
    campo(u"Tchn_C_Cidade"_s).setAsString(session().constantes().ECidade);
    campo(u"Tchn_Frete_APG"_s).setAsBoolean(false);
    campo(u"Tchn_Frete_PG"_s).setAsBoolean(false);
    campo(u"Tchn_CTRC_Nr"_s).setAsInteger(0);
    campo(u"Tchn_C_Prestacao"_s).setAsString(u"TRANSP. P/EMP. COML."_s);
    campo(u"Tchn_C_Codigo"_s).setAsString(u"5353"_s);
    campo(u"Tchn_C_Aliquota"_s).setAsFloat(12.0);
    // All ticks start off, so no charge of the house is marked in the first calculation. The user
    // ticks them later in edit.
    for (int n = 1; n <= conhecimento::Slots; ++n)
        campo(colunaTick(n)).setAsBoolean(false);

    AbreBusca({u"SELECT Cl_Codigo,"_s, u"Cl_Nome, Cl_End, Cl_Cid, Cl_CGC, "_s, u"Cl_Inscricao, Cl_Est"_s,
               u"from Cliente where Cl_Codigo = :pp1"_s},
              {{u"pp1"_s, db::currentValue(s, u"Sv_ClienteCod"_s).toInt()}});
    // The house's client goes into the company party. Sender, recipient and consignee stay unset
    // until they are chosen with their buttons.
    for (const auto& [sufixo, cliente] : kColunasParte)
        campo(colunaParte(Empresa, sufixo)).setValue(qyBusca.fieldByName(QLatin1String(cliente)).value());

    AbreBusca({u"SELECT NFP_Codigo, NFP_NatOper from NFParametro"_s, u"where NFP_PortoCod = :ppPo"_s,
               u"  and NFP_FactCobr = :ppFc"_s},
              {{u"ppPo"_s, db::currentValue(m, u"Mat_OriPortoCod"_s).toInt()}, {u"ppFc"_s, u"CTRC"_s}});
    // The billing parameter of the master's origin port replaces the default text set above.
    // Without a matching parameter that default stands.
    if (db::currentValue(qyBusca, u"NFP_Codigo"_s).toInt() > 0)
        campo(u"Tchn_C_Prestacao"_s).setAsString(db::currentText(qyBusca, u"NFP_NatOper"_s));

    // Read only now because LeDadosHouse reuses qyBusca, which up to here held first the client
    // and then the billing parameter.
    const DadosHouse d = LeDadosHouse();
    campo(u"Tchn_C_Natureza"_s).setAsString(d.natureza);
    campo(u"Tchn_C_Coleta"_s).setAsString(d.coleta);
    campo(u"Tchn_C_Entrega"_s).setAsString(d.entrega);
    campo(u"Tchn_C_NF"_s).setAsString(d.notas);
    campo(u"Tchn_C_DI"_s).setAsString(d.declaracoes);
    campo(u"Tchn_C_REF"_s).setAsString(d.referencia);
    const conhecimento::TotaisMercadoria& totais = d.mercadorias;
    QPalette cor = DBE_C_Valor->palette();
    // The goods value is empty when the lines are in different currencies, since no single sum
    // exists. The column is then stored as null and the editor turns yellow so that the user sees
    // a value is wanted.
    if (totais.valor) {
        campo(u"Tchn_C_Valor"_s).setAsFloat(*totais.valor);
        cor.setColor(QPalette::Base, palette().color(QPalette::Base));
    } else {
        campo(u"Tchn_C_Valor"_s).clear();
        cor.setColor(QPalette::Base, Qt::yellow);
    }
    DBE_C_Valor->setPalette(cor);
    campo(u"Tchn_C_Kls"_s).setAsFloat(totais.peso);
    // Volumes are rounded to the nearest whole number, halves away from zero: 2.5 is stored as 3.
    // ComparaCampos rounds the same way, so an unchanged house shows no difference.
    campo(u"Tchn_C_Volume"_s).setAsInteger(int(std::llround(totais.volumes)));
    campo(u"Tchn_C_Especie"_s).setAsString(totais.especies);
    campo(u"Tchn_C_Marcas"_s).setAsString(totais.marcas);
    campo(u"Tchn_C_Moto1"_s).setAsString(d.motorista);
    campo(u"Tchn_C_Veiculo1"_s).setAsString(d.veiculos);
    campo(u"Tchn_C_Obs1"_s).setAsString(d.observacao);
    CalculaConhecimento();
    q.post();
}

// True in edit and in insert. A closed query counts as not editing, so the buttons that test this
// need no check of their own.
bool TF_TruckConheNac::Editando() const
{
    const db::Query& q = session().truck().qyTrHoNac;
    return q.active() && (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert);
}

// Gathers the input of the calculation from two places: the names, values and currencies of the
// charge slots come from the house's additional charges, while the ticks, the rate and the typed
// amounts come from the waybill row. While the row is being edited, changes not yet posted
// therefore count.
conhecimento::Entrada TF_TruckConheNac::LeEntrada(bool comAdValorem)
{
    db::Query& q = conhecimentoNac();
    AbreBusca(colunasTaxas(comAdValorem), {{u"pp1"_s, db::currentValue(houseNac(), u"Sv_Codigo"_s).toInt()}});
    conhecimento::Entrada e;
    for (int n = 1; n <= conhecimento::Slots; ++n) {
        conhecimento::Slot& s = e.taxas[n - 1];
        s.nome = db::currentText(qyBusca, u"Adc_Tx%1Nome"_s.arg(n));
        s.valor = db::currentFloat(qyBusca, u"Adc_Tx%1VlrOri"_s.arg(n));
        s.moeda = db::currentValue(qyBusca, u"Adc_Tx%1Md"_s.arg(n)).toInt();
        // Slots count from 1 in the column names and from 0 in the array, so slot 1 is stored in
        // taxas[0]. The tick is the only part of a slot that belongs to the waybill.
        s.marcado = db::currentValue(q, colunaTick(n)).toBool();
    }
    if (comAdValorem)
        e.adValoremPorc = db::currentFloat(qyBusca, u"Adc_AdValoremPorc"_s);
    qyBusca.close();
    e.valorCIF = db::currentFloat(q, u"Tchn_C_Valor"_s);
    e.aliquota = db::currentFloat(q, u"Tchn_C_Aliquota"_s);
    const std::pair<double*, const char*> digitados[] = {
        {&e.secCat, "Tchn_C_SecCat"},     {&e.empilha, "Tchn_C_Empilha"}, {&e.descCarga, "Tchn_C_DescCarga"},
        {&e.seguro, "Tchn_C_Seguro"},     {&e.branco, "Tchn_C_Branco"},   {&e.despacho, "Tchn_C_Despacho"}};
    for (const auto& [destino, coluna] : digitados)
        *destino = db::currentFloat(q, QLatin1String(coluna));
    return e;
}

// Writes only the tax side, so that RecalculaImpostos can renew these four columns without
// touching the freight amounts and the toll.
void TF_TruckConheNac::GravaImpostos(const conhecimento::Resultado& r)
{
    db::Query& q = conhecimentoNac();
    gravaValorNac(q, "Tchn_C_BaseCalc", r.baseCalc);
    gravaValorNac(q, "Tchn_C_ICMS", r.icms);
    gravaValorNac(q, "Tchn_C_Outros", r.outros);
    gravaValorNac(q, "Tchn_C_Total", r.total);
}

// Does two jobs. In any state it gives the ticks their names and enables those that may be marked;
// only in edit or insert does it also compute and write the amounts. It answers false when the
// rate is refused or the currencies differ, and SB_CalcularClick then stops before the comparison.
bool TF_TruckConheNac::CalculaConhecimento()
{
    db::Query& q = conhecimentoNac();
    const bool calcula = Editando();
    conhecimento::Entrada e = LeEntrada(true);
    for (int n = 1; n <= conhecimento::Slots; ++n) {
        conhecimento::Slot& s = e.taxas[n - 1];
        ui::DBCheckBox* t = DBCB_Tx[n - 1];
        t->setText(s.nome);
        const bool pode = conhecimento::marcavel(s);
        t->setEnabled(pode);
        // A charge that can no longer be marked loses its tick in the row too, but only while the
        // row may be written. In browse the stored tick stays as it is.
        if (!pode && calcula && s.marcado)
            q.fieldByName(colunaTick(n)).setAsBoolean(false);
        s.marcado = pode && s.marcado;
    }
    if (!calcula)
        return true;
    // Tested before anything is written: with a refused rate the amounts already in the row
    // remain.
    if (!conhecimento::aliquotaValida(e.aliquota)) {
        MD.execute(Tr(u"Alíquota do ICMS deve ser menor que 100."_s), ui::mkError, PegaIdioma());
        return false;
    }
    const conhecimento::Resultado r = conhecimento::calcula(e);
    gravaValorNac(q, "Tchn_C_Pedagio", r.pedagio);
    gravaValorNac(q, "Tchn_C_FretePeso", r.fretePeso);
    gravaValorNac(q, "Tchn_C_FreteValor", r.freteValor);
    GravaImpostos(r);
    // Unlike the rate, this is tested after the amounts are written. The text is also kept in
    // MsgMoedas, which SB_CalcularClick empties before each new calculation.
    if (conhecimento::moedasDiferentes(e.taxas)) {
        MsgMoedas = Tr(u"Moedas diferentes."_s);
        MD.execute(MsgMoedas, ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

// Renews base, tax, other charges and total from the freight amounts now in the row, without
// computing the freight from the charges again. SB_CalcularClick runs it after the comparison
// dialog, so the totals follow the row as that dialog leaves it. Outside edit, or with a refused
// rate, it returns without a message.
void TF_TruckConheNac::RecalculaImpostos()
{
    db::Query& q = conhecimentoNac();
    if (!q.active() || q.state() != db::DsState::Edit)
        return;
    const conhecimento::Entrada e = LeEntrada(false);
    if (!conhecimento::aliquotaValida(e.aliquota))
        return;
    conhecimento::Resultado r;
    r.fretePeso = db::currentFloat(q, u"Tchn_C_FretePeso"_s);
    r.freteValor = db::currentFloat(q, u"Tchn_C_FreteValor"_s);
    // A null toll is not copied, so the result keeps its own starting value and null is not turned
    // into an amount here.
    if (!q.fieldByName(u"Tchn_C_Pedagio"_s).isNull())
        r.pedagio = db::currentFloat(q, u"Tchn_C_Pedagio"_s);
    conhecimento::recalculaImpostos(e, r);
    GravaImpostos(r);
}

// Marks in the dialog every waybill field that no longer agrees with the house. It writes nothing
// to the waybill: both values go to `altera`, whose Mostra then tells the caller whether to show
// it.
void TF_TruckConheNac::ComparaCampos(TF_CTRC_Altera& altera)
{
    db::Query& q = conhecimentoNac();
    const DadosHouse d = LeDadosHouse();
    // The number is the dialog's own field number, and Coluna turns it into the waybill column.
    // The numbers passed below must therefore match that dialog.
    auto texto = [&](int n, const QString& novo) {
        altera.MarcaDiferenca(n, q.fieldByName(TF_CTRC_Altera::Coluna(n)).asString(), novo);
    };
    texto(3, d.natureza);
    texto(4, d.coleta);
    texto(5, d.entrega);
    texto(6, d.notas);
    texto(7, d.declaracoes);
    texto(8, d.referencia);

    // Value and weight are compared as the waybill shows them: cut to cents
    // and to grams.
    if (d.mercadorias.valor) {
        // Both sides are cut, not rounded, before they are compared: 1234.567 in the goods and
        // 1234.56 in the waybill both become 1234.56, so no difference is marked.
        const double novo = text::truncateTowardZero(*d.mercadorias.valor, 2);
        const double atual = text::truncateTowardZero(db::currentFloat(q, u"Tchn_C_Valor"_s), 2);
        // Seventeen significant digits are enough to turn a double into text and back without
        // loss. The hidden precision matters because the formatted text beside it has only two
        // decimals.
        altera.EdValor->setText(QString::number(novo, 'g', 17));
        altera.MarcaDiferenca(TF_CTRC_Altera::Valor, text::formatFloat(QLatin1String(kValor), atual),
                              text::formatFloat(QLatin1String(kValor), novo));
    } else {
        altera.MarcaMoedasDiferentes();
    }
    const QString kPeso = u"###,###,##0.000"_s;
    const double peso = text::truncateTowardZero(d.mercadorias.peso, 3);
    altera.EdPeso->setText(QString::number(peso, 'g', 17));
    altera.MarcaDiferenca(TF_CTRC_Altera::Peso,
                          text::formatFloat(kPeso, text::truncateTowardZero(db::currentFloat(q, u"Tchn_C_Kls"_s), 3)),
                          text::formatFloat(kPeso, peso));
    const QString kVolume = u"###,###,##0"_s;
    const int volumes = int(std::llround(d.mercadorias.volumes));
    altera.EdVol->setText(QString::number(volumes));
    altera.MarcaDiferenca(TF_CTRC_Altera::Volume, text::formatFloat(kVolume, q.fieldByName(u"Tchn_C_Volume"_s).asInteger()),
                          text::formatFloat(kVolume, volumes));

    texto(12, d.mercadorias.especies);
    texto(13, d.mercadorias.marcas);
    texto(14, d.motorista);
    texto(15, d.veiculos);
    texto(16, d.observacao);

    // The ad valorem just computed against what the charges hold in slot 2.
    AbreBusca({u"SELECT Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_AdValoremPorc from S_Adicional"_s,
               u"where Adc_CodServ = :pp1"_s},
              {{u"pp1"_s, db::currentValue(houseNac(), u"Sv_Codigo"_s).toInt()}});
    const double taxa = db::currentFloat(qyBusca, u"Adc_Tx2VlrOri"_s);
    const double porcentagem = db::currentFloat(qyBusca, u"Adc_AdValoremPorc"_s);
    qyBusca.close();
    const double calculado = db::currentFloat(q, u"Tchn_C_FreteValor"_s);
    altera.Edit17->setText(text::formatFloat(QLatin1String(kValor), calculado));
    altera.Edit18->setText(text::formatFloat(QLatin1String(kValor), taxa));
    altera.EdADcalc->setText(QString::number(calculado, 'g', 17));
    altera.EdADtaxa->setText(QString::number(taxa, 'g', 17));
    altera.EdADporc->setText(QString::number(porcentagem, 'g', 17));
    // The two amounts are compared in cents: 150.00 against 148.50 is marked, while a difference
    // lost in floating point noise is not.
    if (!text::sameCents(taxa, calculado))
        altera.MarcaAdValorem();
}

// Recalculates in four steps: amounts, comparison with the house, the dialog if something differs,
// then the taxes once more. The row must be in edit and stays there, so nothing is saved until
// Gravar.
void TF_TruckConheNac::SB_CalcularClick()
{
    Panel1->setFocus();
    db::Query& q = conhecimentoNac();
    if (!q.active() || q.state() != db::DsState::Edit) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    MsgMoedas.clear();
    if (!CalculaConhecimento())
        return;
    {
        // The dialog lives in a block of its own, so it is gone before the taxes are computed
        // again.
        TF_CTRC_Altera altera(this);
        ComparaCampos(altera);
        if (altera.Mostra)
            ui::showModal(altera);
    }
    RecalculaImpostos();
    Botoes(true);
}

// Lets numbering start only from an existing, saved row without a number. The row must be in
// browse because the number is written straight to the table: pending changes in the query would
// not be part of that write.
void TF_TruckConheNac::SB_NumeroClick()
{
    Panel1->setFocus();
    db::Query& q = conhecimentoNac();
    if (!q.active() || q.isEmpty())
        return;
    if (q.fieldByName(u"Tchn_CTRC_Nr"_s).asInteger() > 0) {
        Informa(Tr(u"Número"_s) + u" "_s + Tr(u"já cadastrado"_s));
        return;
    }
    if (q.state() != db::DsState::Browse) {
        Informa(Tr(u"Tabela no modo Editar"_s));
        return;
    }
    NumeraConhecimento();
}

// Gives the waybill the next number of a branch's series. The order matters: choose the series,
// confirm, claim its lock, read the last number, confirm again, then write series and waybill in
// one transaction. The number is read only while the lock is held, so two workstations cannot be
// offered the same one.
void TF_TruckConheNac::NumeraConhecimento()
{
    Session& sessao = session();
    db::Connection& c = sessao.connection();
    db::Query& q = conhecimentoNac();
    db::Query& series = sessao.fin().qyNFPar;
    // Closes the shared parameter query on each way out of the method, including the early returns
    // and exceptions.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.close(); }
    } fecha{series};
    series.close();
    series.SQL = QStringList{u"SELECT * from NFParametro"_s, u"where NFP_FactCobr = :ppFc"_s};
    series.paramByName(u"ppFc"_s).setAsString(u"CTRC"_s);
    series.open();
    int linhas = 0;
    for (series.first(); !series.eof(); series.next())
        ++linhas;
    // Counting ran the cursor past the end, so it goes back to the first row. With a single
    // series, that row is the one used.
    series.first();
    if (linhas == 0) {
        // Nothing to number from: the branches' series are kept elsewhere.
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Parametro"_s) + u" - "_s + u"C.T.R.C."_s);
        return;
    }
    // With one series there is nothing to choose. With two or more the user picks one, and giving
    // up ends the numbering before any lock is claimed.
    if (linhas >= 2 && !nfparametro::AbreParametroProcura(*this, u"Parametros - Filial  C.T.R.C."_s))
        return;
    const int codigo = series.fieldByName(u"NFP_Codigo"_s).asInteger();
    const QString filial = series.fieldByName(u"NFP_PortoNome"_s).asString();
    if (MD.execute(Tr(u"Confirma Finalizar ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return;

    // The lock is claimed on the server, not judged from the row read above:
    // of two workstations asking at once only one gets it, and a holder
    // whose connection is gone holds nothing.
    const QString usuario = sessao.constantes().ENome;
    try {
        if (!serie::prende(c, codigo, usuario)) {
            const QString detentor = serie::detentor(c, codigo);
            Informa(Tr(u"C.T.R.C."_s) + u" "_s + Tr(u"Para"_s) + u" "_s + filial + u":  "_s + Tr(u"sendo usada"_s).toUpper()
                    + u" "_s + Tr(u"Por"_s) + u" "_s + detentor);
            // After the holder's claim is released the lock must be claimed again, since another
            // workstation may have taken it in between. If the second claim fails too, the
            // numbering ends here.
            if (!serienf::LiberaSerie(MD, codigo, detentor) || !serie::prende(c, codigo, usuario))
                return;
        }
    } catch (const db::DbError& e) {
        ErroServidor(e.message());
        return;
    }
    // Held from here: whatever stops the numbering frees the series again.
    struct Solta {
        // The guard holds references, so it must stay declared after the user name it points to:
        // locals are destroyed in reverse order, and the name is still alive when the lock is
        // freed.
        db::Connection& c;
        int codigo;
        const QString& usuario;
        bool ativo = true;
        ~Solta()
        {
            if (ativo)
                c.tryWork([this] { serie::solta(c, codigo, usuario); });
        }
    } solta{c, codigo, usuario};

    try {
        // The last number used plus one: after 1204 the waybill is offered 1205. Nothing is
        // reserved yet, so answering no to the question below leaves the series unchanged.
        const int numero = serie::ultimoNumero(c, codigo) + 1;
        PegaDataServidor();
        // Taken once and used in both the question and the write, so the date the user confirms is
        // the date stored, even if midnight passes while the question is open.
        const QDate hoje = sessao.constantes().HojeServidor;
        const QString pergunta = filial + u" - "_s + Tr(u"Confirma"_s) + u" C.T.R.C. Nr.: "_s + QString::number(numero)
                                 + u"  "_s + Tr(u"em"_s) + u" "_s + text::formatDate(hoje);
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
            return;
        // The series' new number and the waybill's are written together:
        // a number no waybill carries is never used up. "Already numbered"
        // is decided by the write itself, not by the row this screen read:
        // a waybill another workstation numbered meanwhile is not numbered
        // again, and the series stays where it was.
        const int chave = q.fieldByName(u"Tchn_Codigo"_s).asInteger();
        try {
            // If the waybill's update is refused, commit is never reached, so the step already
            // taken in the series is not kept either. The condition accepts null as well as 0
            // because CriaConhecimento stores 0 for a waybill without a number.
            db::Transaction unit(c);
            serie::avanca(c, codigo, numero, usuario);
            GravaMarca(c, {u"S_TruckConheHouNac"_s, u"Tchn_CTRC_Nr = :ppNum, Tchn_C_Data = :ppData"_s,
                           u"Tchn_Codigo = :ppCod AND (Tchn_CTRC_Nr IS NULL OR Tchn_CTRC_Nr = 0)"_s,
                           {{u"ppNum"_s, numero}, {u"ppData"_s, hoje}, {u"ppCod"_s, chave}},
                           1,
                           Tr(u"Número"_s) + u" "_s + Tr(u"já cadastrado"_s)});
            unit.commit();
        } catch (const db::MarkRefused& e) {
            Informa(e.message());
            // The refusal means that the stored row is no longer the one on screen, so it is read
            // again and the number already given appears.
            ReleConhecimento();
            MostraModo();
            return;
        }
        // The guard is disarmed only after the commit. Each earlier way out, by return or
        // exception, still frees the series.
        solta.ativo = false;
        ReleConhecimento();
    } catch (const db::DbError& e) {
        ErroServidor(e.message());
        MostraModo();
        return;
    }
    // Both stay off until the buttons are set again, as FormShow does. Edita then opens the small
    // dialog for numbered waybills, and a second numbering is turned away by SB_NumeroClick.
    SB_Edit->setEnabled(false);
    SB_Numero->setEnabled(false);
    MostraModo();
}

// Brings the stored row into qyTrHoNac after a write made outside that query. The row is fetched
// by its key through a query of its own and handed over column by column, so the screen's query
// stays open. If the row no longer exists, the screen keeps what it shows.
void TF_TruckConheNac::ReleConhecimento()
{
    db::Query& q = conhecimentoNac();
    const QVariant chave = db::currentValue(q, u"Tchn_Codigo"_s);
    db::Query linha(&session().connection());
    linha.SQL = QStringList{u"SELECT * from S_TruckConheHouNac"_s, u"where Tchn_Codigo = :pp1"_s};
    linha.paramByName(u"pp1"_s).setValue(chave);
    linha.open();
    const db::RowBuf* gravada = linha.isEmpty() ? nullptr : linha.rowAt(0);
    if (!gravada)
        return;
    std::vector<std::pair<QString, QVariant>> valores;
    // Field definitions and row values run in parallel, so index i gives a column's name in one
    // and its value in the other.
    for (int i = 0; i < linha.fieldCount(); ++i)
        valores.push_back({linha.fieldDefs()[size_t(i)].name, gravada->cur[size_t(i)]});
    q.takeSavedRow(u"Tchn_Codigo"_s, chave, valores);
}

// Numbering is offered in the opposite state to saving, because it needs a row without pending
// changes.
void TF_TruckConheNac::Botoes(bool editando)
{
    SB_Edit->setEnabled(!editando);
    SB_Grava->setEnabled(editando);
    SB_Cancela->setEnabled(editando);
    // Offered while the waybill is being edited.
    SB_Calcular->setEnabled(editando);
    SB_Numero->setEnabled(!editando);
}

void TF_TruckConheNac::SB_EditClick()
{
    Panel1->setFocus();
    db::Query& q = conhecimentoNac();
    if (!q.active() || q.isEmpty())
        return;
    // A numbered waybill edits only its collection, delivery and request
    // observations, through a dialog of its own.
    if (q.fieldByName(u"Tchn_CTRC_Nr"_s).asInteger() >= 1) {
        TF_TruckConheNacObs observacoes(this);
        ui::showModal(observacoes);
        MostraModo();
        return;
    }
    Botoes(true);
    q.edit();
    PegaDataServidor();
    // Only a missing date is filled with the server's; one already stored is kept. The change
    // belongs to the edit just begun, so Cancelar undoes it.
    if (!db::dateSet(q.fieldByName(u"Tchn_C_Data"_s).asDate()))
        q.fieldByName(u"Tchn_C_Data"_s).setAsDate(session().constantes().HojeServidor);
    MostraModo();
}

void TF_TruckConheNac::SB_GravaClick()
{
    Panel1->setFocus();
    db::Query& q = conhecimentoNac();
    if (!Editando())
        return;
    // The user and time stamp is written before the post so that both are saved at once.
    CarimbaRegistro(q, u"Tchn"_s);
    q.post();
    // The buttons change only after the post. If it throws, Gravar and Cancelar stay enabled and
    // the user can try again or give up.
    Botoes(false);
    MostraModo();
}

void TF_TruckConheNac::SB_CancelaClick()
{
    Panel1->setFocus();
    if (Editando())
        conhecimentoNac().cancel();
    Botoes(false);
    MostraModo();
}

// "A Pagar" and "Pago" exclude each other: ticking one clears the other, here and in DBCB_PGClick.
// Unticking changes nothing else, so both may be off.
void TF_TruckConheNac::DBCB_APGClick()
{
    db::Query& q = conhecimentoNac();
    if (Editando() && q.fieldByName(u"Tchn_Frete_APG"_s).asBoolean())
        q.fieldByName(u"Tchn_Frete_PG"_s).setAsBoolean(false);
}

void TF_TruckConheNac::DBCB_PGClick()
{
    db::Query& q = conhecimentoNac();
    if (Editando() && q.fieldByName(u"Tchn_Frete_PG"_s).asBoolean())
        q.fieldByName(u"Tchn_Frete_APG"_s).setAsBoolean(false);
}

QToolButton* TF_TruckConheNac::BotaoParte(Parte p) const
{
    QToolButton* const botoes[Partes] = {SB_Remetente, SB_Destinatario, SB_Consignatario, SB_Redespacho};
    return botoes[p];
}

// Copies the chosen client into the waybill's own seven columns, so the row carries the party's
// text as well as its code. The callback refers to this method's locals and is therefore valid
// only while ChamaClientePre is running.
void TF_TruckConheNac::EscolheParte(Parte p)
{
    if (!Editando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    db::Query& q = conhecimentoNac();
    ChamaClientePre(this, BotaoParte(p)->text(), [&](db::Query& escolhido) {
        for (const auto& [sufixo, cliente] : kColunasParte)
            q.fieldByName(colunaParte(p, sufixo)).setValue(escolhido.fieldByName(QLatin1String(cliente)).value());
    });
}

// Empties all seven columns, the code included. AbreParte then reads the code as 0 and reports the
// party as missing.
void TF_TruckConheNac::ApagaParte(Parte p)
{
    if (!Editando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    for (const auto& [sufixo, cliente] : kColunasParte) {
        Q_UNUSED(cliente);
        conhecimentoNac().fieldByName(colunaParte(p, sufixo)).clear();
    }
}

// Needs no edit state, since it only reads the party's code. A code below 1 names the missing
// party in a message and opens nothing.
void TF_TruckConheNac::AbreParte(Parte p)
{
    const int codigo = db::currentValue(conhecimentoNac(), colunaParte(p, "Cod")).toInt();
    if (codigo < 1) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(QString::fromUtf8(kPalavrasParte[p])));
        return;
    }
    AbreCliente(this, codigo);
}

void TF_TruckConheNac::SB_ArqClienteClick()
{
    openScreen(u"TF_ClientePre"_s, {{u"EdFinan"_s, QString()}}, this);
}

void TF_TruckConheNac::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_TruckConheNac::BB_FecharClick()
{
    close();
}

void TF_TruckConheNac::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoTrHoNac);
}

void TF_TruckConheNac::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_TruckConheNac::ErroServidor(const QString& mensagem)
{
    MD.execute(textoMsg(&TF_Msg::Ms_ProbAtuliza, "Erro na comunicação com o Servidor.") + u"\r"_s + u"Msg: "_s + mensagem,
               ui::mkError, PegaIdioma());
}

// Sets the captions that depend on the language or on the session's local names. It runs at each
// showing, so a language changed since the screen was built is picked up.
void TF_TruckConheNac::Traduz()
{
    const TF_Constantes& c = session().constantes();
    for (int p = 0; p < Partes; ++p) {
        L_CNPJ[p]->setText(c.EdLoc_CNPJ);
        L_Cidade[p]->setText(c.EdLocCidade);
    }
    CB_EmpRede->setText(Tr(u"Não imprimir"_s));
    // Keeps the index within the table's three rows: an empty or non-numeric text reads as 0 and
    // becomes 1, and 7 becomes 3.
    const int idioma = std::clamp(c.EdTraducao.toInt(), 1, 3);
    const TextosIdioma& t = kTextosIdioma[idioma - 1];
    SB_Redespacho->setText(QString::fromUtf8(t.redespacho));
    PageControl1->setTabText(PageControl1->indexOf(SP_ColEnt), QString::fromUtf8(t.pedido));
    const QString tres = u"   "_s;
    const QString local = QString::fromUtf8(t.local) + tres;
    const QString coleta = QString::fromUtf8(t.coleta);
    const QString entrega = QString::fromUtf8(t.entrega);
    for (QLabel* l : {L_Cole, L_Loc_Col})
        l->setText(local + coleta);
    for (QLabel* l : {L_Entre, L_Loc_Ent})
        l->setText(local + entrega);
    L_Dt_Col->setText(Tr(u"Data"_s) + tres + coleta);
    L_Dt_Ent->setText(Tr(u"Data"_s) + tres + entrega);
    L_Hr_Col->setText(Tr(u"Hora"_s) + tres + coleta);
    L_Hr_Ent->setText(Tr(u"Hora"_s) + tres + entrega);
    GB_Emb->setTitle(Tr(u"Embalagem"_s) + u" - "_s + Tr(u"Tipo"_s));
    SB_Atualoza->setText(u"Atualizar "_s + Tr(u"Dados"_s));
    const QString abre = Tr(u"Abre Cadastro / Arquivo"_s) + u" "_s;
    QToolButton* const abreB[Partes] = {SB_AbreRemetente, SB_AbreDestinatario, SB_AbreConsignatario, SB_AbreEmpresa};
    QToolButton* const apagaB[Partes] = {SB_CancRemetente, SB_CancDestinatario, SB_CancConsignatario, SB_CancEmpresa};
    // The hints are built from the buttons' captions, so this must follow the change of
    // SB_Redespacho's text above.
    for (int p = 0; p < Partes; ++p) {
        QToolButton* escolhe = BotaoParte(Parte(p));
        abreB[p]->setToolTip(abre + escolhe->text());
        apagaB[p]->setToolTip(Tr(u"Apagar"_s) + u" "_s + escolhe->text());
        escolhe->setToolTip(Tr(u"Escolher"_s) + u" "_s + escolhe->text());
    }
    for (QToolButton* b : {SB_Rem, SB_Des, SB_Cli})
        b->setToolTip(abre);
}

// Looks in the body table first and then in the request table. A column in neither, such as a
// party's name, gives an empty text, which means no format.
QString TF_TruckConheNac::FormatoExibicao(const QString& campo)
{
    for (const CampoNac& c : kCamposCorpo)
        if (campo == QLatin1String(c.campo))
            return QLatin1String(c.formato);
    for (const CampoNac& c : kCamposPedido)
        if (campo == QLatin1String(c.campo))
            return QLatin1String(c.formato);
    return {};
}

// Answers the text as the request page displays it, with the editor's format, and not the stored
// value. The search reaches nested boxes too, so the kind of goods inside GB_Emb is found. A
// column without an editor there gives an empty text.
QString TF_TruckConheNac::TextoPedido(const QString& campo) const
{
    for (ui::DBEdit* e : TS_ColEnt->findChildren<ui::DBEdit*>())
        if (e->dataField() == campo)
            return e->text();
    return {};
}

// Several pages show the reference, so the caller says which page's editor counts: the C.T.R.C.
// page for the waybill, the request page for the request's PDF.
QString TF_TruckConheNac::ReferenciaExibida(QWidget* pagina) const
{
    for (ui::DBEdit* e : pagina->findChildren<ui::DBEdit*>())
        if (e->dataField() == u"Tchn_C_REF"_s)
            return e->text();
    return {};
}

// Prints only a saved row that has a date. The user then picks the kind of output, and "Não
// imprimir" is carried over to the printing form, which has a tick of its own.
void TF_TruckConheNac::SB_PDFClick()
{
    Panel1->setFocus();
    db::Query& q = conhecimentoNac();
    if (!q.active() || q.isEmpty())
        return;
    if (q.state() != db::DsState::Browse) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    if (!db::dateSet(q.fieldByName(u"Tchn_C_Data"_s).asDate())) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Data"_s));
        return;
    }
    // The button comes back however the print ends.
    const ui::ButtonOffWhile desligado(SB_PDF);
    TF_TruckConheNacOpcao opcao(this);
    ui::showModal(opcao);
    // The order must match the items of RG_Tipo, whose index picks the word. An index outside 0 to
    // 2, as with nothing chosen, ends without printing.
    const char* const modos[] = {"JATOTINTA", "PREVIEW", "PDF"};
    const int tipo = opcao.RG_Tipo->itemIndex();
    if (tipo < 0 || tipo > 2)
        return;
    TF_End_Conhecimento holder(this);
    holder.CB_EmpRede->setChecked(CB_EmpRede->isChecked());
    holder.ImprimeConhecimento(ReferenciaExibida(TS_CTRC), QLatin1String(modos[tipo]));
}

void TF_TruckConheNac::SB_SolCoEntPrintClick()
{
    TF_SolColEntPDF pdf;
    // The request is filled from this screen first, and copies are printed only if the filling
    // succeeded.
    if (documents::fill([&] { MontaSolicitacao(*this, pdf); }))
        documents::printCopies(pdf.RLReport1, this);
}

void TF_TruckConheNac::SB_SolCoEntPDFClick()
{
    documents::PdfSave save;
    save.prefix = u"Sol_Coleta_Entrega_"_s;
    save.reference = ReferenciaExibida(TS_ColEnt);
    save.title = u"Salvar Como"_s;
    save.filterWord = u"Arquivos em"_s;
    save.fillFailure = u"Erro ao gerar PDF"_s;
    TF_SolColEntPDF pdf;
    // The filling is handed over as a callback, so savePdf decides when it runs. It refers to the
    // local `pdf` and must not be kept after the call.
    documents::savePdf(pdf.RLReport1, save, [&] { MontaSolicitacao(*this, pdf); }, this);
}

// The two mail buttons share one routine and differ only in the word that tells it which document
// is meant.
void TF_TruckConheNac::SB_Email_CRTCClick()
{
    EmailConhecimento(*this, u"CTRC"_s);
}

void TF_TruckConheNac::SB_Email_SoCoEnClick()
{
    EmailConhecimento(*this, u"SoCoEn"_s);
}
