/*
 * Issues a Nota Fiscal from a billing notice, and shows or changes an issued one. While issuing,
 * SB_IncluirClick claims a number series and puts the shared header query into insert, MontaNF
 * fills it from the notice and writes the lines to a temporary table, and SB_GravarClick stores
 * header, lines and the series' advance in one transaction through GravaCabecalho. MostraEstado
 * enables the buttons that fit the stage, and several handlers test their button before acting.
 * The line query qyChama is also borrowed by the choosers, so the lines are run again after them.
 * EncerraEmissao lets go of the series and the temporary table.
 */
#include "billing/U_NFFat_EmissaoCobranca.h"

#include "billing/CalculoNF.h"
#include "billing/GravaCobranca.h"
#include "billing/SerieNF.h"
#include "billing/U_NF_Parametro.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "company/U_FilialEscolhe.h"
#include "data/Slots.h"
#include "company/U_EndFuncoes.h"
#include "history/History.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

db::Query& cabecalho() { return session().fin().qyNFGer; }
db::Query& cobranca() { return session().serv().qyCobra; }
// Feeds the grid through DS_Chama while issuing and viewing. EscolheFilialNF puts its own SELECT
// in it, so whoever calls a chooser has to restore the lines afterwards.
db::Query& linhasTela() { return session().geral().qyChama; }

// A field of the header's current row. Setting one needs the row in insert or edit, which
// SB_IncluirClick, the cancelling and the renumbering see to first.
db::Field nf(const char* campo) { return cabecalho().fieldByName(QLatin1String(campo)); }
db::Field cob(const QString& campo) { return cobranca().fieldByName(campo); }

// The five taxes as the notice names them, in the order of NF_Tt_1 .. NF_Tt_5.
const char* const kImpostos[calculonf::Impostos] = {"SS", "IR", "CS", "PC", "OT"};

// The two formats differ only by the trailing space. kEmitindo serves the totals and the lines
// being issued, kGravado the lines read back from NFGeralDet.
const QString kEmitindo = u"###,###,##0.00 "_s;
const QString kGravado = u"###,###,##0.00"_s;

const db::TableLayout& layoutDetalhe() { return TDataModule::declared(u"NFDetalhe"_s); }

std::vector<ui::GridColumn> colunasLinhas(const QString& formato)
{
    return {ui::gridColumn(u"NFD_Seq"_s, u"Seq"_s, 40), ui::gridColumn(u"NFD_Qte"_s, u"Qtde"_s, 40),
            ui::gridColumn(u"NFD_Unid"_s, u"Unid"_s, 40), ui::gridColumn(u"NFD_Descr"_s, u"Descrição"_s, 300),
            ui::gridColumn(u"NFD_Pre"_s, u"Não Tributavel"_s, 110, formato),
            ui::gridColumn(u"NFD_Tot"_s, u"Tributavel"_s, 110, formato)};
}

// True when the amount rounds to zero cents: 0.004 gives 0.4, rounded to 0, while 0.006 gives 0.6,
// rounded to 1. It spares the caller an exact comparison of floating-point values.
bool cents0(double v) { return std::llround(v * 100) == 0; }

// Why the notice `codCobra` may not have a Nota Fiscal now, as the database
// holds it (another workstation may have issued one or cancelled the notice
// since the list was read); empty when it may.
QString recusaAviso(int codCobra)
{
    // Asked twice for one issuing: before the series is claimed, to stop early, and again inside
    // the save with the notice locked, where the answer is binding. An existing Nota Fiscal is
    // reported ahead of a cancellation when both hold.
    const cobranca::EstadoAviso e = cobranca::LeEstadoAviso(session().connection(), codCobra);
    if (e.notaFiscal)
        return Tr(u"Existe"_s) + u" "_s + Tr(u"Nota Fiscal"_s);
    if (e.cancelado)
        return Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s);
    return {};
}

} // namespace

// Builds the three pages and binds their fields to the one header source DS_NFGer, so a column
// shown on two pages follows the same row. The form starts in SemFilial; FormShow picks the real
// state once the caller has filled the hidden fields.
TF_NFFat_EmissaoCobranca::TF_NFFat_EmissaoCobranca(QWidget* owner)
    : ui::Form(owner, "F_NFFat_EmissaoCobranca", u"Emissão Nota Fiscal"_s)
{
    db::DataSource* fonte = &session().fin().DS_NFGer;

    // These hidden fields carry what the caller hands over and what the form remembers between
    // steps. In EdCodParNF the text "0" stands for no series chosen yet.
    auto oculto = [this](const char* nome, const QString& texto = {}) {
        auto* e = named(new QLineEdit(texto, this), nome);
        e->hide();
        return e;
    };
    EdCodCobra = oculto("EdCodCobra");
    EdTipo = oculto("EdTipo");
    EdModo = oculto("EdModo");
    EdCodFilial = oculto("EdCodFilial");
    EdCodParNF = oculto("EdCodParNF", u"0"_s);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Each action takes the focus here first, so pending typing reaches the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    // Holds the address of the member pointer, so that the loop below can create the button and
    // store it in the member in one pass.
    struct Botao {
        QToolButton** botao;
        const char* nome;
        const char* texto;
        const char* dica;
    };
    const Botao botoes[] = {
        {&SB_Calendario, "SB_Calendario", "Calendário", "Calendário"},
        {&SB_Calculadora, "SB_Calculadora", "Calculadora", "Calculadora"},
        {&SB_Parametro, "SB_Parametro", "Parametros", "Ver Parametros"},
        {&SB_Incluir, "SB_Incluir", "Incluir", "Incluir"},
        {&SB_Gravar, "SB_Gravar", "Gravar", "Gravar"},
        {&SB_Cancelar, "SB_Cancelar", "Cancelar", "Cancelar"},
        {&SB_Print, "SB_Print", "Impressão NF", "Emissão da Nota Fiscal"},
        {&SB_SaveAs, "SB_SaveAs", "Save As", "Save As"},
    };
    auto* topo = new QHBoxLayout(Panel1);
    for (const Botao& b : botoes) {
        *b.botao = ui::textButton(Panel1, b.nome, QString::fromUtf8(b.texto), QString::fromUtf8(b.dica));
        topo->addWidget(*b.botao);
    }
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TS_Dados = named(new QWidget, "TS_Dados");
    TS_Corpo = named(new QWidget, "TS_Corpo");
    TS_Eletronica = named(new QWidget, "TS_Eletronica");
    PageControl1->addTab(TS_Dados, u"Dados"_s);
    PageControl1->addTab(TS_Corpo, u"Corpo"_s);
    PageControl1->addTab(TS_Eletronica, u"Eletrônica"_s);

    // The data source is captured by value, since the lambda is used by other helpers of this
    // constructor. An empty format leaves the field with its own default display.
    auto edita = [fonte](QWidget* pai, const char* nome, const char* campo, const QString& formato = {}) {
        auto* e = named(new ui::DBEdit(pai), nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(campo));
        if (!formato.isEmpty())
            e->setDisplayFormat(formato);
        return e;
    };

    // Dados: the recipient.
    GB_Destinatario = named(new QGroupBox(u"Destinatário:"_s, TS_Dados), "GB_Destinatario");
    auto* dest = new QGridLayout(GB_Destinatario);
    SB_Destinatario = ui::textButton(GB_Destinatario, "SB_Destinatario", u"Nome"_s, u"Escolher o Destinatário da N.F."_s);
    DBE_Razao = edita(GB_Destinatario, "DBE_Razao", "NF_Razao");
    DBE_Endereco = edita(GB_Destinatario, "DBE_Endereco", "NF_Endereco");
    DBE_Cidade = edita(GB_Destinatario, "DBE_Cidade", "NF_Cidade");
    DBE_CNPJ = edita(GB_Destinatario, "DBE_CNPJ", "NF_CNPJ");
    DBE_CondPgto = edita(GB_Destinatario, "DBE_CondPgto", "NF_CondPgto");
    DBE_Estado = edita(GB_Destinatario, "DBE_Estado", "NF_Estado");
    DBE_Estado->setMaxLength(2);
    DBE_InscrEsta = edita(GB_Destinatario, "DBE_InscrEsta", "NF_InscrEsta");
    DBE_Vencto = edita(GB_Destinatario, "DBE_Vencto", "NF_Vencto");
    for (ui::DBEdit* e : {DBE_Razao, DBE_Endereco, DBE_Cidade, DBE_CNPJ, DBE_CondPgto, DBE_Estado, DBE_InscrEsta, DBE_Vencto})
        e->setCharCase(ui::DBEdit::Upper);
    RB_Juridica = named(new QRadioButton(u"J"_s, GB_Destinatario), "RB_Juridica");
    RB_Juridica->setToolTip(u"CNPJ - Jurídica"_s);
    RB_Fisica = named(new QRadioButton(u"F"_s, GB_Destinatario), "RB_Fisica");
    RB_Fisica->setToolTip(u"CPF - Fisica"_s);
    // Each unchecks the other by hand: both may be unchecked.
    RB_Juridica->setAutoExclusive(false);
    RB_Fisica->setAutoExclusive(false);
    // These three are not bound to the header: MostraEnderecoCliente fills them from the client's
    // record, and the save does not read them.
    Ed_Bairro = named(new QLineEdit(GB_Destinatario), "Ed_Bairro");
    Ed_Pais = named(new QLineEdit(GB_Destinatario), "Ed_Pais");
    Ed_Pais->setReadOnly(true);
    Ed_CEP = named(new QLineEdit(GB_Destinatario), "Ed_CEP");
    Ed_CEP->setReadOnly(true);
    dest->addWidget(SB_Destinatario, 0, 0);
    dest->addWidget(DBE_Razao, 0, 1, 1, 3);
    auto* jf = new QHBoxLayout;
    jf->addWidget(RB_Juridica);
    jf->addWidget(RB_Fisica);
    dest->addLayout(jf, 5, 0);
    dest->addWidget(DBE_CNPJ, 5, 1);
    ui::addLabeled(dest, GB_Destinatario,
                 {{"Endereço", DBE_Endereco, 1, 0, 3}, {"Bairro", Ed_Bairro, 2, 0, 1}, {"CEP", Ed_CEP, 2, 2, 1},
                  {"Cidade", DBE_Cidade, 3, 0, 1}, {"Estado", DBE_Estado, 3, 2, 1}, {"País", Ed_Pais, 4, 0, 1},
                  {"Inscr. Estadual", DBE_InscrEsta, 5, 2, 1}, {"Pagamento", DBE_CondPgto, 6, 0, 1},
                  {"Vencimento", DBE_Vencto, 6, 2, 1}});

    // The number, the branch, the cancelled mark and the stamp.
    // "Número" and "Emissão" one above the other in `grupo`.
    auto numeroEmissao = [](QGroupBox* grupo, QWidget* numero, QWidget* emissao) {
        auto* grade = new QGridLayout(grupo);
        ui::addLabeled(grade, grupo, {{"Número", numero, 0, 0, 1}, {"Emissão", emissao, 1, 0, 1}});
        return grade;
    };
    GB_NotaFiscal = named(new QGroupBox(u"Nota Fiscal"_s, TS_Dados), "GB_NotaFiscal");
    DBE_Numero = edita(GB_NotaFiscal, "DBE_Numero", "NF_Numero");
    DBE_Emissao = edita(GB_NotaFiscal, "DBE_Emissao", "NF_Emissao", u"dd/MM/yyyy"_s);
    numeroEmissao(GB_NotaFiscal, DBE_Numero, DBE_Emissao);
    SB_Filial = ui::textButton(TS_Dados, "SB_Filial", u"FILIAL"_s, u"FILIAL"_s);
    EditFilial = named(new QLineEdit(TS_Dados), "EditFilial");
    EditFilial->setReadOnly(true);
    L_Cancelada = named(new QLabel(u"CANCELADA"_s, TS_Dados), "L_Cancelada");
    L_Cancelada->setStyleSheet(u"color: red; font-weight: bold"_s);
    L_Cancelada->hide();
    SB_Deletar = ui::textButton(TS_Dados, "SB_Deletar", u"Deletar Nota Fiscal"_s, u"Deletar Nota Fiscal"_s);
    GB_Alteracao = named(new QGroupBox(u"Alteração"_s, TS_Dados), "GB_Alteracao");
    // A stamp (user, date, time) of the columns `prefixo`_Usuario, _UsuData
    // and _UsuHora, named after its group.
    auto carimba = [&edita](QGroupBox* grupo, QLayout* onde, const QString& prefixo, ui::DBEdit** caixas) {
        const char* const sufixos[3] = {"_Usuario", "_UsuData", "_UsuHora"};
        const QString formatos[3] = {QString(), u"dd/MM/yyyy"_s, u"HH:mm:ss"_s};
        for (int i = 0; i < 3; ++i) {
            // The group's name without "GB_" gives the widget name, and the prefix gives the
            // column: for GB_Alteracao and "NF" the first box is DBE_Alteracao_Usuario on column
            // NF_Usuario; for GB_RPS and "NF_Elet_RPS" it is DBE_RPS_Usuario on
            // NF_Elet_RPS_Usuario.
            const QByteArray campo = prefixo.toLatin1() + sufixos[i];
            caixas[i] = edita(grupo, ("DBE_" + grupo->objectName().toLatin1().mid(3) + sufixos[i]).constData(),
                              campo.constData(), formatos[i]);
            onde->addWidget(caixas[i]);
        }
    };
    carimba(GB_Alteracao, new QHBoxLayout(GB_Alteracao), u"NF"_s, DBE_Carimbo);
    // Disabling the group stops typing in its fields; it is not among the groups made read-only
    // further down.
    GB_Alteracao->setEnabled(false);

    // The totals.
    GB_Complemento = named(new QGroupBox(u"Complemento"_s, TS_Dados), "GB_Complemento");
    auto* compl_ = new QGridLayout(GB_Complemento);
    DBE_TtTribNao = edita(GB_Complemento, "DBE_TtTribNao", "NF_TtTribNao", kEmitindo);
    DBE_TtTribSim = edita(GB_Complemento, "DBE_TtTribSim", "NF_TtTribSim", kEmitindo);
    // The taxes take grid rows 2 to 6, between the two taxable totals in rows 0 and 1 and the
    // advance and total in rows 7 and 8. One more tax would land on row 7, so those rows have to
    // move with the count.
    for (int i = 0; i < calculonf::Impostos; ++i) {
        L_Tt[i] = named(new QLabel(GB_Complemento), ("L_Tt_" + QByteArray::number(i + 1)).constData());
        DBE_Tt[i] = edita(GB_Complemento, ("DBE_Tt_" + QByteArray::number(i + 1)).constData(),
                          ("NF_Tt_" + QByteArray::number(i + 1)).constData(), kEmitindo);
        compl_->addWidget(L_Tt[i], 2 + i, 0);
        compl_->addWidget(DBE_Tt[i], 2 + i, 1);
    }
    DBE_TtAdianta = edita(GB_Complemento, "DBE_TtAdianta", "NF_TtAdianta", kEmitindo);
    DBE_Total = edita(GB_Complemento, "DBE_Total", "NF_Total", kEmitindo);
    ui::addLabeled(compl_, GB_Complemento,
                 {{"Não Tributavel", DBE_TtTribNao, 0, 0, 1}, {"Tributavel", DBE_TtTribSim, 1, 0, 1},
                  {"ADIANTAMENTO", DBE_TtAdianta, 7, 0, 1}, {"TOTAL", DBE_Total, 8, 0, 1}});
    GB_RPS = named(new QGroupBox(u"RPS (NFe)"_s, TS_Dados), "GB_RPS");
    auto* rps = new QHBoxLayout(GB_RPS);
    SB_Envio = ui::textButton(GB_RPS, "SB_Envio", u"Envio"_s, u"Envio"_s);
    rps->addWidget(SB_Envio);
    carimba(GB_RPS, rps, u"NF_Elet_RPS"_s, DBE_RPSCarimbo);

    // Eletrônica: the official number with its stamp, the provisional one
    // with its own, the number to type and its buttons.
    GB_Oficial = named(new QGroupBox(u"Oficial"_s, TS_Eletronica), "GB_Oficial");
    GB_Provisorio = named(new QGroupBox(u"Provisório"_s, TS_Eletronica), "GB_Provisorio");
    // Only the helper needs these arrays, to hand back the boxes it makes. The boxes themselves
    // belong to their groups and live on after the constructor.
    ui::DBEdit* oficialCarimbo[3] = {};
    ui::DBEdit* provisorioCarimbo[3] = {};
    const struct {
        QGroupBox* grupo;
        const char* numero;
        const char* emissao;
        QString prefixo;
        ui::DBEdit** carimbo;
    } numeros[] = {{GB_Oficial, "NF_Numero", "NF_Emissao", u"NF"_s, oficialCarimbo},
                   {GB_Provisorio, "NF_Elet_RPS_Nr", "NF_Elet_RPS_Emissao", u"NF_Elet_RPS"_s, provisorioCarimbo}};
    for (const auto& n : numeros) {
        // GB_Oficial gives "Oficial", so the boxes become DBE_NumeroOficial and
        // DBE_EmissaoOficial. The suffix keeps their names apart from DBE_Numero and DBE_Emissao
        // on the first page, which show the same columns.
        const QByteArray sufixo = n.grupo->objectName().toLatin1().mid(3);
        QGridLayout* grade =
            numeroEmissao(n.grupo, edita(n.grupo, ("DBE_Numero" + sufixo).constData(), n.numero),
                          edita(n.grupo, ("DBE_Emissao" + sufixo).constData(), n.emissao, u"dd/MM/yyyy"_s));
        auto* linha = new QHBoxLayout;
        carimba(n.grupo, linha, n.prefixo, n.carimbo);
        grade->addLayout(linha, 2, 0, 1, 2);
    }
    GB_NovoOficial = named(new QGroupBox(u"Oficial"_s, TS_Eletronica), "GB_NovoOficial");
    Ed_NrOficial = named(new QLineEdit(GB_NovoOficial), "Ed_NrOficial");
    Ed_DtOficial = named(new QLineEdit(GB_NovoOficial), "Ed_DtOficial");
    // With a mask the separators are part of the text: an untouched field reads "//" and not an
    // empty string. SB_Change_RPSClick therefore parses the date instead of testing for empty.
    Ed_DtOficial->setInputMask(u"99/99/9999;_"_s);
    numeroEmissao(GB_NovoOficial, Ed_NrOficial, Ed_DtOficial);
    SB_Alterar = ui::textButton(TS_Eletronica, "SB_Alterar", u"Alterar"_s, u"Alterar"_s);
    SB_Alteracao = ui::textButton(TS_Eletronica, "SB_Alteracao", u"Alteração"_s, u"Alteração"_s);
    SB_SAP = ui::textButton(TS_Eletronica, "SB_SAP", u"SAP"_s, u"SAP"_s);
    auto* eletronica = new QGridLayout(TS_Eletronica);
    eletronica->addWidget(GB_Oficial, 0, 0);
    eletronica->addWidget(GB_Provisorio, 0, 1);
    eletronica->addWidget(GB_NovoOficial, 1, 0);
    auto* acoes = new QVBoxLayout;
    acoes->addWidget(SB_Alterar);
    acoes->addWidget(SB_Alteracao);
    acoes->addWidget(SB_SAP);
    acoes->addStretch();
    eletronica->addLayout(acoes, 1, 1);
    eletronica->setRowStretch(2, 1);

    // Nothing here is typed into except the recipient and the official number.
    for (QGroupBox* g : {GB_NotaFiscal, GB_Complemento, GB_RPS, GB_Oficial, GB_Provisorio})
        for (ui::DBEdit* e : g->findChildren<ui::DBEdit*>())
            e->setReadOnly(true);

    auto* dados = new QGridLayout(TS_Dados);
    dados->addWidget(GB_Destinatario, 0, 0, 3, 1);
    auto* filial = new QHBoxLayout;
    filial->addWidget(SB_Filial);
    filial->addWidget(EditFilial);
    dados->addLayout(filial, 0, 1);
    dados->addWidget(GB_NotaFiscal, 1, 1);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(L_Cancelada);
    marcas->addWidget(SB_Deletar);
    dados->addLayout(marcas, 2, 1);
    dados->addWidget(GB_Complemento, 3, 0);
    auto* lado = new QVBoxLayout;
    lado->addWidget(GB_Alteracao);
    lado->addWidget(GB_RPS);
    lado->addStretch();
    dados->addLayout(lado, 3, 1);

    // Corpo: the lines and the totals again.
    DBGrid1 = named(new ui::DBGrid(TS_Corpo), "DBGrid1");
    DBGrid1->setColumns(colunasLinhas(kEmitindo));
    L_Linhas = named(new QLabel(u"0"_s, TS_Corpo), "L_Linhas");
    auto* corpo = new QGridLayout(TS_Corpo);
    corpo->addWidget(DBGrid1, 0, 0, 1, 8);
    corpo->addWidget(L_Linhas, 1, 0);
    const std::pair<const char*, const char*> totais[] = {
        {"Adiantamento", "NF_TtAdianta"}, {"Tributavel", "NF_TtTribSim"}, {"Não Tributavel", "NF_TtTribNao"}, {"TOTAL", "NF_Total"}};
    int c = 1;
    for (const auto& [rotulo, campo] : totais) {
        corpo->addWidget(new QLabel(QString::fromUtf8(rotulo), TS_Corpo), 1, c++);
        // Dropping "NF_" gives the name, so NF_Total becomes DBE_Corpo_Total. These are second
        // views of the header's totals, which follow the row without any copying.
        ui::DBEdit* e = edita(TS_Corpo, ("DBE_Corpo_" + QByteArray(campo).mid(3)).constData(), campo, kEmitindo);
        e->setReadOnly(true);
        corpo->addWidget(e, 1, c++);
    }
    listKeys({DBGrid1});

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    // The index doubles as stretch factor: panel 0 gets 0 and panel 1 gets 1, so the second, where
    // MostraStatus writes, takes the spare width.
    for (int p = 0; p < 2; ++p) {
        StatusPanel[p] = new QLabel(StatusBar1);
        StatusBar1->addWidget(StatusPanel[p], p);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Panel1);
    tudo->addWidget(PageControl1, 1);
    tudo->addWidget(StatusBar1);
    for (QLineEdit* e : {EdCodCobra, EdTipo, EdModo, EdCodFilial, EdCodParNF})
        tudo->addWidget(e);

    auto liga = [this](QAbstractButton* b, void (TF_NFFat_EmissaoCobranca::*clique)()) {
        connect(b, &QAbstractButton::clicked, this, ui::guard([this, clique] { (this->*clique)(); }));
    };
    liga(SB_Calendario, &TF_NFFat_EmissaoCobranca::SB_CalendarioClick);
    liga(SB_Calculadora, &TF_NFFat_EmissaoCobranca::SB_CalculadoraClick);
    liga(SB_Parametro, &TF_NFFat_EmissaoCobranca::SB_ParametroClick);
    liga(SB_Filial, &TF_NFFat_EmissaoCobranca::SB_FilialClick);
    liga(SB_Incluir, &TF_NFFat_EmissaoCobranca::SB_IncluirClick);
    liga(SB_Destinatario, &TF_NFFat_EmissaoCobranca::SB_DestinatarioClick);
    liga(RB_Juridica, &TF_NFFat_EmissaoCobranca::RB_JuridicaClick);
    liga(RB_Fisica, &TF_NFFat_EmissaoCobranca::RB_FisicaClick);
    liga(SB_Gravar, &TF_NFFat_EmissaoCobranca::SB_GravarClick);
    liga(SB_Cancelar, &TF_NFFat_EmissaoCobranca::SB_CancelarClick);
    liga(SB_Print, &TF_NFFat_EmissaoCobranca::SB_PrintClick);
    liga(BB_Fechar, &TF_NFFat_EmissaoCobranca::BB_FecharClick);
    liga(SB_Deletar, &TF_NFFat_EmissaoCobranca::SB_DeletaClick);
    liga(SB_Alterar, &TF_NFFat_EmissaoCobranca::SB_Change_RPSClick);
    liga(SB_Alteracao, &TF_NFFat_EmissaoCobranca::SB_ChangeClick);
    liga(SB_Envio, &TF_NFFat_EmissaoCobranca::SB_QuemRPSClick);
    liga(SB_SaveAs, &TF_NFFat_EmissaoCobranca::SB_SaveAsClick);
    liga(SB_SAP, &TF_NFFat_EmissaoCobranca::SB_SAPClick);
    // The filter lets the form hold back typing in the document number until J or F has been
    // chosen.
    DBE_CNPJ->installEventFilter(this);

    MostraEstado(Estado::SemFilial);
    registerTexts();
}

void TF_NFFat_EmissaoCobranca::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// The header row being inserted is itself the sign of an issuing in progress; there is no separate
// flag. Posting, cancelling or closing the header therefore ends the issuing for the callers of
// this test.
bool TF_NFFat_EmissaoCobranca::Emitindo() const
{
    const db::Query& h = cabecalho();
    return h.active() && h.state() == db::DsState::Insert;
}

// The enabled buttons act as the gate for the handlers that test isEnabled, so a change here also
// changes what those handlers accept. Pronta opens Incluir, Emitindo opens Gravar and Cancelar,
// and Emitida opens printing and renumbering. Visualizacao adds the choice of branch and the
// cancelling of the Nota Fiscal.
void TF_NFFat_EmissaoCobranca::MostraEstado(Estado e)
{
    const bool visualiza = e == Estado::Visualizacao;
    // A viewed Nota Fiscal counts as issued too, so printing and Save As are open in both states.
    const bool emitida = e == Estado::Emitida || visualiza;
    SB_Incluir->setEnabled(e == Estado::Pronta);
    SB_Gravar->setEnabled(e == Estado::Emitindo);
    SB_Cancelar->setEnabled(e == Estado::Emitindo);
    SB_Print->setEnabled(emitida);
    SB_SaveAs->setEnabled(emitida);
    SB_Filial->setEnabled(e == Estado::SemFilial || e == Estado::Pronta || visualiza);
    SB_Deletar->setEnabled(visualiza);
    // Right after a save whatever the setting; an issued one shown only when
    // Notas Fiscais are electronic and it carries a number.
    db::Query& h = cabecalho();
    const bool alterar = e == Estado::Emitida
        || (visualiza && session().constantes().EdNF_Eletronica == u"True"_s && h.active() && !h.isEmpty()
            && !nf("NF_Numero").asString().isEmpty());
    SB_Alterar->setEnabled(alterar);
    SB_Alteracao->setEnabled(alterar);
}

// Expects the hidden fields to be filled and, for "VIEW", the header and lines to be open already.
// The state is set after the header is examined, because MostraEstado reads NF_Numero when
// viewing.
void TF_NFFat_EmissaoCobranca::FormShow()
{
    db::Query& h = cabecalho();
    L_Cancelada->setVisible(h.active() && !h.isEmpty() && !nf("NF_Cancelada").asString().isEmpty());
    const bool visualiza = EdModo->text() == u"VIEW"_s;
    if (visualiza)
        PreparaVisualizacao();
    // The branch name decides between SemFilial and Pronta, so a code without a name is dropped
    // here rather than used later by SB_IncluirClick.
    if (EditFilial->text().isEmpty())
        EdCodFilial->clear();
    if (visualiza)
        MostraEstado(Estado::Visualizacao);
    else
        MostraEstado(EditFilial->text().isEmpty() ? Estado::SemFilial : Estado::Pronta);
    SB_Deletar->setText(Tr(u"Deletar"_s) + u" "_s + Tr(u"Nota Fiscal"_s));
    SB_Print->setText(Tr(u"Impressão"_s) + u" "_s + Tr(u"NF"_s));
    SB_Alterar->setText(Tr(u"Alterar"_s).toUpper());
    Ed_NrOficial->clear();
    Ed_DtOficial->clear();
    setWindowTitle(Tr(u"Emissão"_s) + u" "_s + Tr(u"Nota Fiscal"_s));
    MostraEnderecoCliente();
    PageControl1->setCurrentWidget(TS_Dados);
    MostraStatus();
}

// The tax labels come from the names stored with the Nota Fiscal, such as NF_NomeSS. When issuing,
// MontaLinhasNF takes them from the notice instead, such as Cob_SSNome.
void TF_NFFat_EmissaoCobranca::PreparaVisualizacao()
{
    // The caller opened the header and its lines; the grid shows the lines.
    db::Query& h = cabecalho();
    DBGrid1->setColumns(colunasLinhas(kGravado));
    DBGrid1->setDataSource(&session().geral().DS_Chama);
    for (int i = 0; i < calculonf::Impostos; ++i)
        L_Tt[i]->setText(h.active() && !h.isEmpty()
                             ? h.fieldByName(u"NF_Nome"_s + QLatin1String(kImpostos[i])).asString()
                             : QString());
    db::Query& l = linhasTela();
    L_Linhas->setText(QString::number(l.active() ? l.recordCount() : 0));
}

// The panel does not follow the header by itself, so the issuing steps call this after they open,
// insert or close it.
void TF_NFFat_EmissaoCobranca::MostraStatus()
{
    StatusPanel[1]->setText(session().fin().ModoNFGer);
}

void TF_NFFat_EmissaoCobranca::SB_CalendarioClick() { AbreCalendario(); }

void TF_NFFat_EmissaoCobranca::SB_CalculadoraClick() { AbreCalculadora(); }

void TF_NFFat_EmissaoCobranca::SB_ParametroClick()
{
    db::Query& q = session().fin().qyNFPar;
    // While issuing, the query holds the one series this user holds and is
    // shown as it is; otherwise every series, closed again after.
    std::optional<db::CloseOnExit> fecha;
    if (!q.active()) {
        q.SQL = QStringList{u"SELECT * from NFParametro"_s};
        q.open();
        q.first();
        // Closed on return only if it was opened here. Closing it during an issuing would take the
        // series' row away from the form, and EncerraEmissao lets go of the series only while this
        // query is active.
        fecha.emplace(q);
    }
    TF_NF_Parametro viewer(this);
    ui::showModal(viewer);
}

void TF_NFFat_EmissaoCobranca::SB_FilialClick()
{
    // Not while issuing nor after the save: one showing issues one Nota Fiscal.
    if (SB_Filial->isEnabled())
        EscolheFilialNF();
}

// Chooses the branch together with its number series. A single row is taken without asking; with
// several, the chooser form moves the query to the chosen row and an empty RetornoFilial means
// that one was chosen. Giving up clears the branch and sets the series to "0", on which
// SB_IncluirClick stops. With no row at all the earlier choice is left as it was.
void TF_NFFat_EmissaoCobranca::EscolheFilialNF()
{
    const bool visualiza = EdModo->text() == u"VIEW"_s;
    db::Query& q = session().geral().qyChama;
    q.close();
    q.SQL = QStringList{u"SELECT NFP_PortoCod, NFP_PortoNome, NFP_NumNF,"_s, u"NFP_FactCobr, NFP_Codigo, NFP_IRAliquota,"_s,
                        u"NFP_Serie, NFP_IRMinimo from NFParametro"_s, u"ORDER BY NFP_PortoNome"_s};
    q.open();
    {
        // Ends with this block, so the borrowed query is already closed when the viewer's lines
        // are put back below.
        const db::CloseOnExit fecha(q);
        const int linhas = q.recordCount();
        q.first();
        if (linhas == 0) {
            Informa(textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."));
        } else {
            bool escolhido = true;
            if (linhas > 1) {
                TF_FilialEscolhe escolhe(this);
                ui::showModal(escolhe);
                escolhido = escolhe.RetornoFilial.isEmpty();
            }
            if (escolhido) {
                EdCodFilial->setText(q.fieldByName(u"NFP_PortoCod"_s).asString());
                EditFilial->setText(q.fieldByName(u"NFP_PortoNome"_s).asString());
                EdCodParNF->setText(q.fieldByName(u"NFP_Codigo"_s).asString());
            } else {
                EdCodFilial->clear();
                EditFilial->clear();
                EdCodParNF->setText(u"0"_s);
            }
        }
    }
    if (visualiza) {
        // The chooser borrowed the lines' query: they are shown again.
        if (cabecalho().active())
            MostraLinhasGravadas(nf("NF_Codigo").asInteger(), linhasTela(), session().geral().DS_Chama);
        return;
    }
    // During an issuing, or once this showing has saved a Nota Fiscal, the state is left alone;
    // otherwise Incluir would open again.
    if (!Emitindo() && !emitida_)
        MostraEstado(EditFilial->text().isEmpty() ? Estado::SemFilial : Estado::Pronta);
}

// Starts an issuing. Whatever can refuse it comes first: the version check, the state of the
// notice and the choice of series. The series is claimed next, and the form enters Emitindo only
// when that has worked, so an early return leaves no header row and no claimed number behind.
void TF_NFFat_EmissaoCobranca::SB_IncluirClick()
{
    if (!SB_Incluir->isEnabled())
        return;
    Panel1->setFocus();
    if (!ConfereVersao())
        return;
    if (EdTipo->text() == u"Truck"_s) {
        // Before the series is claimed: no number is held for a notice that
        // may not have one.
        const QString recusa = recusaAviso(EdCodCobra->text().toInt());
        if (!recusa.isEmpty()) {
            Informa(recusa);
            return;
        }
    }
    int linhas = 0;
    int ultimo = 0;
    {
        db::Query busca(&session().connection());
        busca.SQL = QStringList{u"SELECT NFP_Codigo from NFParametro"_s, u"where NFP_PortoCod = :ppPo"_s};
        busca.paramByName(u"ppPo"_s).setAsInteger(EdCodFilial->text().toInt());
        busca.open();
        for (busca.first(); !busca.eof(); busca.next()) {
            ++linhas;
            ultimo = busca.fieldByName(u"NFP_Codigo"_s).asInteger();
        }
    }
    if (linhas == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Parametro"_s) + u" - "_s + Tr(u"Nota Fiscal"_s));
        return;
    }
    // With one series for the branch, say code 7, "7" is set even over an earlier choice. With
    // several, a code chosen before through SB_Filial is kept and the user is asked only when the
    // field still says 0.
    if (linhas == 1)
        EdCodParNF->setText(QString::number(ultimo));
    else if (EdCodParNF->text().toInt() == 0)
        EscolheFilialNF();
    const int serie = EdCodParNF->text().toInt();
    if (serie == 0)
        return;

    // The series has to be open before it can be claimed, and it stays open during the issuing,
    // because MontaNF reads its texts and codes from qyNFPar.
    serienf::AbreSerieNF(serie);
    if (!serienf::PrendeSerieNF(MD, EditFilial->text())) {
        MostraStatus();
        return;
    }
    RB_Juridica->setChecked(false);
    RB_Fisica->setChecked(false);
    MostraEstado(Estado::Emitindo);
    db::Query& h = cabecalho();
    h.close();
    // No stored row is wanted: the query is opened for its columns, and insert() below starts the
    // new row in it.
    h.SQL = QStringList{u"SELECT * from NFGeral"_s, u"where NF_Codigo < 0"_s};
    h.open();
    // The line query may still be reading the temporary table, so it is closed before the table is
    // dropped and created afresh.
    linhasTela().close();
    ApagaNFDetalhe();
    CriaNFDetalhe();
    // The row has to exist before MontaNF, which sets its fields. From here on Emitindo() is true.
    h.insert();
    MontaNF();
    // Comes after MontaNF because the lines are written to the table directly; a query opened
    // earlier would not show them.
    MostraNFDetalhe();
    MostraStatus();
    MostraEnderecoCliente();
}

// Fills the new header from the series, the server's date and, for "Truck", the notice. The order
// counts: the sums are reset, MontaLinhasNF sets them from the notice's charges, and TotalizaNF
// then uses them. For another type no lines are made and both sums stay 0.
void TF_NFFat_EmissaoCobranca::MontaNF()
{
    PegaDataServidor();
    TF_Constantes& c = session().constantes();
    db::Query& p = session().fin().qyNFPar;
    // The number is only entered in the row here. The series itself moves on in SB_GravarClick,
    // inside the transaction, so an abandoned issuing does not use the number up.
    const int numero = serienf::ReservaNumeroNF();
    nf("NF_Tipo").setAsString(EdTipo->text());
    nf("NF_Emissao").setAsDate(c.HojeServidor);
    nf("NF_NatOper").setAsString(p.fieldByName(u"NFP_NatOper"_s).asString());
    nf("NF_PrestServ").setAsString(p.fieldByName(u"NFP_PrestServ"_s).asString());
    nf("NF_Serie").setAsString(p.fieldByName(u"NFP_Serie"_s).asString());
    nf("NF_CodParamNF").setAsInteger(p.fieldByName(u"NFP_Codigo"_s).asInteger());
    nf("NF_CodFilial").setAsInteger(EdCodFilial->text().toInt());
    nf("NF_Numero").setAsInteger(numero);
    nf("NF_NumStr").setAsString(QString::number(numero));
    nf("NF_BitISS").setAsBoolean(false);
    somaTribNao_ = 0;
    somaTribSim_ = 0;
    if (EdTipo->text() == u"Truck"_s) {
        // The payment condition of the Nota Fiscal carries the number of the notice.
        nf("NF_CondPgto").setAsString(cob(u"Cob_Numero"_s).asString());
        // A process without a client brings a message but does not stop the issuing: the recipient
        // can still be chosen with SB_Destinatario, and ConfereNF refuses the save while the name
        // is empty.
        const int cliente = session().serv().qyServ.fieldByName(u"Sv_ClienteCod"_s).asInteger();
        if (cliente < 1)
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cliente"_s));
        else
            PegaDestinatario(cliente);
        const QDate vencimento = cob(u"Cob_Vencimento"_s).asDate();
        // NF_Vencto is a text column, so the date is formatted here; a notice without a valid due
        // date gives an empty text.
        nf("NF_Vencto").setAsString(vencimento.isValid() ? text::formatDate(vencimento) : QString());
        MontaLinhasNF();
    }
    TotalizaNF();
}

// Copies the client's data into the header, where the user can still edit it, so the Nota Fiscal
// keeps its own copy. An unknown code leaves the previous recipient as it was. The header must be
// in insert.
void TF_NFFat_EmissaoCobranca::PegaDestinatario(int codigo)
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Nome, Cl_End, Cl_Cid,"_s, u"Cl_Est, Cl_Cgc, Cl_Inscricao, Cl_InscrMuni"_s,
                        u"from Cliente"_s, u"Where Cl_Codigo = :ppCli"_s};
    q.paramByName(u"ppCli"_s).setAsInteger(codigo);
    q.open();
    if (q.isEmpty())
        return;
    auto cl = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    nf("NF_CodCli").setAsInteger(q.fieldByName(u"Cl_Codigo"_s).asInteger());
    nf("NF_Razao").setAsString(TiraAcentos(cl("Cl_Nome")));
    nf("NF_Endereco").setAsString(TiraAcentos(cl("Cl_End")));
    nf("NF_Cidade").setAsString(TiraAcentos(cl("Cl_Cid")));
    nf("NF_Estado").setAsString(cl("Cl_Est"));
    nf("NF_CNPJ").setAsString(cl("Cl_Cgc"));
    nf("NF_InscrEsta").setAsString(cl("Cl_Inscricao"));
    nf("NF_InscrMuni").setAsString(cl("Cl_InscrMuni"));
    // A client with a document number is preset as J; F is left for the user to choose. setChecked
    // does not emit clicked, so RB_JuridicaClick does not run and the other button has to be
    // cleared by hand.
    RB_Juridica->setChecked(!cl("Cl_Cgc").isEmpty());
    RB_Fisica->setChecked(false);
}

// District, country and postal code are read from the client's present record and may differ from
// what held when the Nota Fiscal was issued. They are cleared first, so a missing client leaves no
// address of an earlier one on the screen.
void TF_NFFat_EmissaoCobranca::MostraEnderecoCliente()
{
    Ed_Bairro->clear();
    Ed_Pais->clear();
    Ed_CEP->clear();
    db::Query& h = cabecalho();
    // A row in insert is accepted even if the query counts as empty, because during an issuing it
    // was opened without stored rows.
    if (!h.active() || (h.state() != db::DsState::Insert && h.isEmpty()))
        return;
    const int cliente = nf("NF_CodCli").asInteger();
    if (cliente <= 0)
        return;
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cl_Bairro, Cl_CEP, Cl_PaisNome from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(cliente);
    q.open();
    if (q.isEmpty())
        return;
    Ed_Bairro->setText(q.fieldByName(u"Cl_Bairro"_s).asString());
    Ed_Pais->setText(q.fieldByName(u"Cl_PaisNome"_s).asString());
    Ed_CEP->setText(q.fieldByName(u"Cl_CEP"_s).asString());
}

// Finds the ledger account of slot n in two steps: the slot's class in the process's S_Adicional
// row, then that class's account in TxOutClasse. A slot without a class gives an empty text, which
// MontaLinhasNF stores as NULL.
QString TF_NFFat_EmissaoCobranca::PegaContaContabil(int n)
{
    db::Connection& c = session().connection();
    // The column comes from the slot helpers, never from input.
    const QVariant classe = c.scalar(u"SELECT ("_s + slot::coluna(u"Adc"_s, n, u"CodClasse"_s)
                                         + u") as CodCla from S_Adicional where Adc_CodServ = :pp1"_s,
                                     {{u"pp1"_s, cob(u"Cob_CodServico"_s).asInteger()}});
    if (classe.isNull() || !classe.isValid())
        return {};
    return c.scalar(u"SELECT To_CtaContabil from TxOutClasse WHERE To_Codigo = :pp2"_s, {{u"pp2"_s, classe.toInt()}})
        .toString();
}

// Collects the notice's charge slots, lets calculonf::montaLinhas turn them into lines, and writes
// those to the temporary table. The two sums it leaves in somaTribNao_ and somaTribSim_ are what
// TotalizaNF works with.
void TF_NFFat_EmissaoCobranca::MontaLinhasNF()
{
    for (int i = 0; i < calculonf::Impostos; ++i)
        L_Tt[i]->setText(cob(u"Cob_"_s + QLatin1String(kImpostos[i]) + u"Nome"_s).asString());
    db::Query& adicional = session().serv().qyAdicional;
    const TF_EndNomes nomes;
    std::vector<calculonf::SlotCobranca> entradas;
    slot::paraCada([&](int n) {
        calculonf::SlotCobranca s;
        s.reais = cob(slot::coluna(u"Cob"_s, n, u"Reais"_s)).asFloat();
        // The currency symbol and the ledger account cost further lookups, so they are fetched
        // only for a slot with an amount.
        if (s.reais != 0) {
            s.tributavel = cob(slot::coluna(u"Cob"_s, n, u"Trib"_s)).asString() == u"True"_s;
            s.original = cob(slot::coluna(u"Cob"_s, n, u"Orig"_s)).asFloat();
            s.moeda = PegaSiglaMoeda(cob(slot::coluna(u"Cob"_s, n, u"Md"_s)).asInteger());
            s.taxa = cob(slot::coluna(u"Cob"_s, n, u"Taxa"_s)).asFloat();
            // Name and class come from the process's own charge row. If that query is closed or
            // empty they stay blank and the slot keeps its amount.
            if (adicional.active() && !adicional.isEmpty()) {
                s.nome = adicional.fieldByName(slot::coluna(u"Adc"_s, n, u"Nome"_s)).asString();
                s.codClasse = adicional.fieldByName(slot::coluna(u"Adc"_s, n, u"CodClasse"_s)).asString();
            }
            s.fixo = nomes.CB_FixoHo[n];
            s.conta = PegaContaContabil(n);
        }
        // Slots without an amount are passed on as well, so an entry's position still tells its
        // slot.
        entradas.push_back(s);
    });
    const calculonf::Linhas linhas = calculonf::montaLinhas(entradas);
    db::Connection& c = session().connection();
    const QString tabela = layoutDetalhe().engineName();
    for (const calculonf::Linha& l : linhas.linhas) {
        // The amount goes into one of the two columns; the other stays NULL.
        c.exec(u"INSERT INTO "_s + tabela
                   + u" (NFD_Seq, NFD_Qte, NFD_Unid, NFD_Descr, NFD_VLOri, NFD_MDOri, NFD_Tx, NFD_CodClasse, "
                     "NFD_CtaContabil, "_s
                   + (l.tributavel ? u"NFD_Tot)"_s : u"NFD_Pre)"_s)
                   + u" values (:seq, NULL, NULL, :descr, :vlori, :mdori, :tx, :classe, :conta, :valor)"_s,
               {{u"seq"_s, l.seq},
                {u"descr"_s, l.descricao},
                {u"vlori"_s, l.original},
                {u"mdori"_s, l.moeda},
                {u"tx"_s, l.taxa},
                {u"classe"_s, l.codClasse.isEmpty() ? QVariant() : QVariant(l.codClasse)},
                {u"conta"_s, l.conta.isEmpty() ? QVariant() : QVariant(l.conta)},
                {u"valor"_s, l.valor}});
    }
    somaTribNao_ = linhas.tribNao;
    somaTribSim_ = linhas.tribSim;
}

// Copies the taxes from the notice, without computing them again, and asks calculonf::totaliza for
// the total only. The sums must be set already, so this runs after MontaLinhasNF.
void TF_NFFat_EmissaoCobranca::TotalizaNF()
{
    std::array<double, calculonf::Impostos> impostos{};
    for (int i = 0; i < calculonf::Impostos; ++i)
        impostos[size_t(i)] = cob(u"Cob_"_s + QLatin1String(kImpostos[i]) + u"Valor"_s).asFloat();
    const double adianta = cob(u"Cob_Adianta"_s).asFloat();
    const calculonf::Totais t = calculonf::totaliza(EditFilial->text(), somaTribNao_, somaTribSim_, impostos, adianta);
    for (int i = 0; i < calculonf::Impostos; ++i) {
        const QString imposto = QLatin1String(kImpostos[i]);
        // Two naming schemes meet here: the first tax, "SS", has its name in NF_NomeSS and its
        // rate in NF_AliqSS, but its amount in NF_Tt_1, numbered by its position in kImpostos.
        nf(("NF_Nome" + QByteArray(kImpostos[i])).constData()).setAsString(cob(u"Cob_"_s + imposto + u"Nome"_s).asString());
        nf(("NF_Aliq" + QByteArray(kImpostos[i])).constData())
            .setAsFloat(cob(u"Cob_"_s + imposto + u"Aliquota"_s).asFloat());
        nf(("NF_Tt_" + QByteArray::number(i + 1)).constData()).setAsFloat(impostos[size_t(i)]);
    }
    nf("NF_TtAdianta").setAsFloat(adianta);
    nf("NF_TtTribNao").setAsFloat(somaTribNao_);
    nf("NF_TtTribSim").setAsFloat(somaTribSim_);
    nf("NF_Total").setAsFloat(t.total);
}

void TF_NFFat_EmissaoCobranca::CriaNFDetalhe() { db::createTempTable(session().connection(), layoutDetalhe()); }

void TF_NFFat_EmissaoCobranca::ApagaNFDetalhe()
{
    // Its failure is of no consequence: the next issuing creates it afresh.
    session().connection().tryWork([] { db::dropTempTable(session().connection(), layoutDetalhe()); });
}

// Runs the temporary table's lines again and binds the grid to them. Both are repeated each time
// because a lookup may have replaced the query's text and a save may have put the grid on another
// source.
void TF_NFFat_EmissaoCobranca::MostraNFDetalhe()
{
    db::Connection& c = session().connection();
    const QString tabela = layoutDetalhe().engineName();
    L_Linhas->setText(c.scalar(u"SELECT Count(*)var from "_s + tabela).toString());
    db::Query& l = linhasTela();
    l.close();
    l.SQL = QStringList{u"SELECT * from "_s + tabela + u" ORDER BY NFD_Seq"_s};
    l.open();
    DBGrid1->setColumns(colunasLinhas(kEmitindo));
    DBGrid1->setDataSource(&session().geral().DS_Chama);
}

// q and fonte have to belong together, as the grid shows fonte while the rows are opened in q. The
// viewer passes qyChama with DS_Chama; the save passes qyNFGDet with DS_NFGDet, which leaves
// qyChama free to be closed.
void TF_NFFat_EmissaoCobranca::MostraLinhasGravadas(int codigoNF, db::Query& q, db::DataSource& fonte)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from NFGeralDet"_s, u"where NFD_CodigoNF = :pp1"_s, u"Order by NFD_Descr"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigoNF);
    q.open();
    DBGrid1->setColumns(colunasLinhas(kGravado));
    DBGrid1->setDataSource(&fonte);
    L_Linhas->setText(QString::number(q.recordCount()));
}

void TF_NFFat_EmissaoCobranca::SB_DestinatarioClick()
{
    if (!Emitindo()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    // Stays 0 when the lookup is closed without a choice, and the present recipient is then kept.
    int escolhido = 0;
    ChamaClientePre(this, Tr(u"Destinatário:"_s),
                    [&escolhido](db::Query& q) { escolhido = q.fieldByName(u"Cl_Codigo"_s).asInteger(); });
    if (escolhido > 0)
        PegaDestinatario(escolhido);
    // The lookup borrowed the lines' query: they are shown again.
    MostraNFDetalhe();
    MostraEnderecoCliente();
}

void TF_NFFat_EmissaoCobranca::RB_JuridicaClick()
{
    // With exclusivity off, a click on the checked button unchecks it and leaves both off. This
    // handler then does nothing, and the document number is closed to typing again.
    if (RB_Juridica->isChecked())
        RB_Fisica->setChecked(false);
}

void TF_NFFat_EmissaoCobranca::RB_FisicaClick()
{
    if (RB_Fisica->isChecked())
        RB_Juridica->setChecked(false);
}

void TF_NFFat_EmissaoCobranca::DBE_CNPJKeyDown()
{
    if (RB_Juridica->isChecked() || RB_Fisica->isChecked())
        return;
    Informa(Tr(u"Necessário"_s) + u"  J (Jurídica) ou F (Física)"_s);
    // Clearing writes to the row, so it is done only while the header is in insert.
    if (Emitindo())
        nf("NF_CNPJ").clear();
}

bool TF_NFFat_EmissaoCobranca::eventFilter(QObject* watched, QEvent* event)
{
    // With neither J nor F checked, a key press in the document number brings the message and is
    // swallowed: returning true keeps it from the field. Other events, and keys once a choice is
    // made, pass on as usual.
    if (watched == DBE_CNPJ && event->type() == QEvent::KeyPress && !RB_Juridica->isChecked()
        && !RB_Fisica->isChecked()) {
        ui::runGuarded([this] { DBE_CNPJKeyDown(); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// The country is read from the client's record, since the header has no country field here. A
// client that is not found reaches paisBrasil as an empty text.
bool TF_NFFat_EmissaoCobranca::ClienteBrasil(int codigo)
{
    const QVariant pais = session().connection().scalar(u"SELECT Cl_PaisNome from Cliente where Cl_Codigo = :ppCl"_s,
                                                        {{u"ppCl"_s, codigo}});
    return calculonf::paisBrasil(pais.toString());
}

// Tests the typed number as CNPJ or as CPF. A valid one is written back to the header in the form
// the check returns, so this changes the row as well as judging it. An empty number passes, since
// ConfereNF has already asked for it where it is required.
bool TF_NFFat_EmissaoCobranca::ConfereDocumento(bool cnpj)
{
    const QString digitado = nf("NF_CNPJ").asString();
    const calculonf::Documento d = cnpj ? calculonf::confereCNPJ(digitado) : calculonf::confereCPF(digitado);
    if (d.vazio)
        return true;
    if (!d.valido) {
        Informa(cnpj ? u"C.N.P.J. - INVÁLIDO"_s : u"C.P.F. - INVÁLIDO"_s);
        return false;
    }
    nf("NF_CNPJ").setAsString(d.texto);
    return true;
}

// Stops at the first thing missing and names it. Name and address are needed for any recipient;
// document, city and state only for a client in Brazil. The last step is the user's confirmation
// of the total, so true means both complete and confirmed.
bool TF_NFFat_EmissaoCobranca::ConfereNF()
{
    const TF_Constantes& c = session().constantes();
    // Returns false so that a check can show its message and leave in one statement.
    auto falta = [this](const QString& palavra) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(palavra));
        return false;
    };
    if (nf("NF_Razao").asString().isEmpty())
        return falta(u"Nome"_s);
    if (nf("NF_Endereco").asString().isEmpty())
        return falta(u"Endereço"_s);
    if (ClienteBrasil(nf("NF_CodCli").asInteger())) {
        if (nf("NF_CNPJ").asString().isEmpty())
            return falta(c.EdLoc_CNPJ);
        if (RB_Juridica->isChecked() && !ConfereDocumento(true))
            return false;
        if (RB_Fisica->isChecked() && !ConfereDocumento(false))
            return false;
        if (nf("NF_Cidade").asString().isEmpty())
            return falta(c.EdLocCidade);
        if (nf("NF_Estado").asString().isEmpty())
            return falta(u"Estado"_s);
    }
    const double total = nf("NF_Total").asFloat();
    // A zero total is only announced; the question below still lets the user go on.
    if (cents0(total))
        Informa(Tr(u"Nota Fiscal"_s) + u" "_s + Tr(u"Valor"_s) + u" "_s + Tr(u"Zero"_s));
    const QString pergunta = Tr(u"Nota Fiscal"_s) + u"   "_s + Tr(u"Confirma ?"_s) + u"\r\r"_s + u"Total:  "_s
                             + c.EdLocSigla + u"  "_s + text::formatFloat(u"###,##0.00"_s, total);
    return MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk;
}

// Stores the Nota Fiscal and has three ways out. Success shows the stored lines and sends the
// integration requests. A refusal because of the notice ends the issuing. Another failure puts the
// unsaved row back through retoma, so that the user can try again without retyping.
void TF_NFFat_EmissaoCobranca::SB_GravarClick()
{
    if (!SB_Gravar->isEnabled() || !Emitindo())
        return;
    Panel1->setFocus();
    if (!ConfereNF())
        return;
    // Set before the work starts, so Gravar is already disabled and a second click cannot begin
    // another save; retoma opens it again after a failure.
    MostraEstado(Estado::Emitida);
    db::Query& h = cabecalho();
    db::Query& d = session().fin().qyNFGDet;
    // What the header held, to take the issuing up again if the save fails.
    std::vector<QVariant> valores;
    // GravaCabecalho cancels the header row when it fails, and the typed recipient would go with
    // it, so the values are copied beforehand.
    for (int i = 0; i < h.fieldCount(); ++i)
        valores.push_back(h.field(i).value());
    auto retoma = [&] {
        d.close();
        // A row still in insert has kept its values. Otherwise a new one is inserted and refilled,
        // all but NF_Codigo, so the next attempt does not carry the key of the failed one.
        if (h.active() && h.state() != db::DsState::Insert) {
            if (h.state() == db::DsState::Edit)
                h.cancel();
            h.insert();
            for (int i = 0; i < h.fieldCount() && i < int(valores.size()); ++i)
                if (h.field(i).name().compare(u"NF_Codigo"_s, Qt::CaseInsensitive) != 0)
                    h.field(i).setValue(valores[size_t(i)]);
        }
        MostraEstado(Estado::Emitindo);
        MostraNFDetalhe();
        MostraStatus();
    };
    const TF_Constantes& c = session().constantes();
    const int numero = nf("NF_Numero").asInteger();
    int codigoNF = 0;
    // GravaCabecalho answers false for a refusal and for a server error alike; this tells them
    // apart afterwards.
    bool recusada = false;
    // Header, lines and the series' new number stand or fall together.
    const bool gravou = GravaCabecalho([&] {
        if (EdTipo->text() == u"Truck"_s) {
            // The notice held to the end of the unit and read again: one
            // notice, one live Nota Fiscal, and none for a cancelled one.
            const int codCobra = EdCodCobra->text().toInt();
            // The lock comes before the reading. The other way round, another workstation could
            // issue a Nota Fiscal between the check and the post.
            cobranca::TravaAviso(session().connection(), codCobra);
            const QString recusa = recusaAviso(codCobra);
            if (!recusa.isEmpty()) {
                recusada = true;
                // Leaving by exception skips the commit, and GravaCabecalho shows the text to the
                // user.
                throw db::MarkRefused(recusa);
            }
        }
        nf("NF_TotalMD").setAsString(c.EdLocSigla);
        // Despite the column's name, this is the code of the notice. It is the link that
        // SB_DeletaClick sets back to 0.
        if (EdTipo->text() == u"Truck"_s)
            nf("NF_CodServico").setAsInteger(EdCodCobra->text().toInt());
        CarimbaRegistro(h, u"NF"_s);
        CarimbaRegistro(h, u"NF_Elet_RPS"_s);
        // At issuing, the provisional number, date and stamp equal the official ones. Because they
        // are filled here, GuardaRPS finds them present when the official number is changed later.
        nf("NF_Elet_RPS_Nr").setAsInteger(numero);
        nf("NF_Elet_RPS_Str").setAsString(QString::number(numero));
        nf("NF_Elet_RPS_Emissao").setAsDate(c.HojeServidor);
        h.post();
        // Read after the post and not before, then written to each line as its link to the header.
        codigoNF = nf("NF_Codigo").asInteger();

        db::Query linhas(&session().connection());
        linhas.SQL = QStringList{u"SELECT * from "_s + layoutDetalhe().engineName() + u" ORDER BY NFD_Seq"_s};
        linhas.open();
        linhas.recordCount();
        d.close();
        // As with the header, opened for its columns only, so that the lines can be inserted
        // through it.
        d.SQL = QStringList{u"SELECT * from NFGeralDet"_s, u"where NFD_Codigo < 0"_s};
        d.open();
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            // The temporary and the stored table name some columns differently: NFD_VLOri goes to
            // NFD_Ori_VL, NFD_MDOri to NFD_Ori_MD and NFD_Tx to NFD_Ori_TX.
            auto de = [&linhas](const char* campo) { return linhas.fieldByName(QLatin1String(campo)); };
            auto para = [&d](const char* campo) { return d.fieldByName(QLatin1String(campo)); };
            d.insert();
            para("NFD_CodigoNF").setAsInteger(codigoNF);
            para("NFD_Descr").setAsString(de("NFD_Descr").asString());
            // A zero amount is stored as NULL. For a taxable line of 100, NFD_Pre stays NULL and
            // NFD_Tot gets 100.
            for (const char* valor : {"NFD_Pre", "NFD_Tot"}) {
                if (de(valor).asFloat() == 0)
                    para(valor).clear();
                else
                    para(valor).setAsFloat(de(valor).asFloat());
            }
            para("NFD_Ori_VL").setAsFloat(de("NFD_VLOri").asFloat());
            para("NFD_Ori_MD").setAsString(de("NFD_MDOri").asString());
            para("NFD_Ori_TX").setAsFloat(de("NFD_Tx").asFloat());
            para("NFD_CtaContabil").setAsString(de("NFD_CtaContabil").asString());
            para("NFD_CodClasse").setAsString(de("NFD_CodClasse").asString());
            d.post();
        }
        // Last in the unit: the series moves past this number only if header and lines have gone
        // through.
        serienf::AvancaSerieNF(numero);
    });
    if (recusada) {
        // Nothing to take up again: the issuing ends, its number unused.
        d.close();
        EncerraEmissao();
        L_Linhas->setText(u"0"_s);
        // The branch is kept, unlike after SB_CancelarClick, so the form normally returns to
        // Pronta.
        Apresenta(EditFilial->text().isEmpty() ? Estado::SemFilial : Estado::Pronta);
        return;
    }
    if (!gravou) {
        retoma();
        return;
    }
    // From now on EscolheFilialNF no longer resets the state, and FormCloseQuery knows it has to
    // close the stored lines.
    emitida_ = true;
    // The series as it now stands, free, for the viewer and the closing.
    serienf::AbreSerieNF(EdCodParNF->text().toInt());
    MostraLinhasGravadas(codigoNF, d, session().fin().DS_NFGDet);
    // The grid has moved to the stored lines, so the temporary table's query can close; the table
    // itself is dropped when the form closes.
    linhasTela().close();
    Apresenta(Estado::Emitida);
    SB_SAPClick();
}

// Abandons the issuing and forgets the branch as well, so a branch has to be chosen before Incluir
// opens again.
void TF_NFFat_EmissaoCobranca::SB_CancelarClick()
{
    if (!SB_Cancelar->isEnabled())
        return;
    EdCodFilial->clear();
    EditFilial->clear();
    EncerraEmissao();
    RB_Juridica->setChecked(false);
    RB_Fisica->setChecked(false);
    L_Linhas->setText(u"0"_s);
    Apresenta(Estado::SemFilial);
}

// Undoes whatever an issuing holds and can also be called when none is running, as closing the
// form does. The pending header row is cancelled before its query closes, and the line query is
// closed before its temporary table is dropped. The series is let go only if it is open. In "VIEW"
// no temporary table was made, so none is dropped.
void TF_NFFat_EmissaoCobranca::EncerraEmissao()
{
    db::Query& h = cabecalho();
    if (h.active() && h.state() != db::DsState::Browse)
        h.cancel();
    h.close();
    linhasTela().close();
    if (session().fin().qyNFPar.active())
        serienf::SoltaSerieNF();
    if (EdModo->text() != u"VIEW"_s)
        ApagaNFDetalhe();
}

// Call it once the header has reached its new condition, because the address is read from that
// row.
void TF_NFFat_EmissaoCobranca::Apresenta(Estado e)
{
    MostraEstado(e);
    MostraStatus();
    MostraEnderecoCliente();
}

void TF_NFFat_EmissaoCobranca::SB_PrintClick()
{
    if (!SB_Print->isEnabled())
        return;
    AvisaSemModelo();
}

void TF_NFFat_EmissaoCobranca::BB_FecharClick() { close(); }

bool TF_NFFat_EmissaoCobranca::Pergunta(const QString& texto)
{
    return MD.execute(texto, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk;
}

// Runs trabalho inside one transaction and reports whether it was committed. Failures do not
// travel further: they are shown to the user here and turned into false, so a caller with
// something to restore must look at the result.
bool TF_NFFat_EmissaoCobranca::GravaCabecalho(const std::function<void()>& trabalho)
{
    try {
        // Declared inside the try, so it is gone before a handler shows its message; no
        // transaction stays open while a dialog waits for the user.
        db::Transaction unit(session().connection());
        trabalho();
        unit.commit();
        return true;
    } catch (const db::SilentAbort&) {
        // The data module has shown the server's message.
    } catch (const db::MarkRefused& e) {
        // Another workstation came first: its refusal, not a server error.
        Informa(e.message());
    } catch (const db::DbError& e) {
        session().fin().mostraErroServidor(e.message());
    }
    // After a failure the row may still be in insert or edit with values that were not stored.
    // Cancelling brings the header back to browse; SB_GravarClick then rebuilds its own row from
    // its copy.
    db::Query& h = cabecalho();
    if (h.active() && h.state() != db::DsState::Browse)
        h.cancel();
    return false;
}

// Cancels a Nota Fiscal without removing its row: the mark, the user and the server's time are
// written and the links to the notice are cleared. One already cancelled brings a message in place
// of the two questions; its links are cleared again, but the first cancellation's user and time
// stay.
void TF_NFFat_EmissaoCobranca::SB_DeletaClick()
{
    db::Query& h = cabecalho();
    if (!SB_Deletar->isEnabled() || !h.active() || h.isEmpty())
        return;
    const bool cancelada = !nf("NF_Cancelada").asString().isEmpty();
    if (cancelada) {
        Informa(Tr(u"Nota Fiscal"_s) + u" "_s + Tr(u"Cancelada"_s));
    } else {
        const QString nota = Tr(u"Nota Fiscal"_s) + u" "_s + nf("NF_NumStr").asString() + u"  "_s;
        if (!Pergunta(nota + Tr(u"Deseja Cancelar?"_s)) || !Pergunta(nota + Tr(u"DESEJA REALMENTE CANCELAR ?"_s)))
            return;
    }
    // The number stays used: the series is not touched and the notice, no
    // longer linked, may have a new one.
    const bool gravou = GravaCabecalho([&] {
        h.edit();
        if (!cancelada) {
            nf("NF_Cancelada").setAsString(u"Cancelada"_s);
            // Refreshes the server's date and time before they are copied into the cancellation
            // fields.
            PegaDataServidor();
            const TF_Constantes& k = session().constantes();
            nf("NF_CancUsu").setAsString(k.ENome);
            nf("NF_CancData").setAsDate(k.HojeServidor);
            nf("NF_CancHora").setAsDateTime(k.AgoraServidor);
        }
        nf("NF_CodCobra_Ex").clear();
        nf("NF_CodCobra_Im").clear();
        nf("NF_CodServico").setAsInteger(0);
        h.post();
    });
    if (gravou)
        L_Cancelada->show();
}

// Saves number, date and stamp as the provisional ones, once only. If 120 becomes 4501 and later
// 4502, the provisional number stays 120. It has to run before the official fields are
// overwritten, and it posts by itself, so the caller must put the row into edit again.
void TF_NFFat_EmissaoCobranca::GuardaRPS()
{
    if (!nf("NF_Elet_RPS_Str").asString().isEmpty())
        return;
    db::Query& h = cabecalho();
    h.edit();
    const char* const pares[][2] = {{"NF_Elet_RPS_Nr", "NF_Numero"},         {"NF_Elet_RPS_Str", "NF_NumStr"},
                                    {"NF_Elet_RPS_Emissao", "NF_Emissao"},   {"NF_Elet_RPS_Usuario", "NF_Usuario"},
                                    {"NF_Elet_RPS_UsuData", "NF_UsuData"},   {"NF_Elet_RPS_UsuHora", "NF_UsuHora"}};
    for (const auto& par : pares)
        nf(par[0]).setValue(nf(par[1]).value());
    h.post();
}

void TF_NFFat_EmissaoCobranca::GravaAlteracaoNF()
{
    // The history is kept under the Nota Fiscal's code and this text. SB_ChangeClick asks for it
    // with the same pair, so the two places must change together.
    history::GravaAlteracaoArquivo(*this, nf("NF_Codigo").asString(), u"U_NFFat_EmissaoCobranca"_s);
}

// Replaces number and issue date with the official ones typed on the third page. The checks and
// questions all come before the transaction, so a refusal leaves the row untouched.
void TF_NFFat_EmissaoCobranca::SB_Change_RPSClick()
{
    db::Query& h = cabecalho();
    if (!SB_Alterar->isEnabled() || !h.active() || h.isEmpty())
        return;
    Panel1->setFocus();
    // A cancelled one keeps the number it had.
    if (!nf("NF_Cancelada").asString().isEmpty()) {
        Informa(Tr(u"Nota Fiscal"_s) + u" "_s + Tr(u"Cancelada"_s));
        return;
    }
    const QString texto = Ed_NrOficial->text();
    bool inteiro = false;
    // The typed text is kept next to its value: "00123" passes, giving 123 in NF_Numero and
    // "00123" in NF_NumStr.
    const int numero = texto.toInt(&inteiro);
    if (!inteiro) {
        Informa(Tr(u"Número"_s) + u" "_s + Tr(u"inválido"_s));
        return;
    }
    const QDate emissao = text::parseDate(Ed_DtOficial->text());
    if (!emissao.isValid()) {
        Informa(Tr(u"Data"_s) + u" "_s + Tr(u"inválida"_s));
        return;
    }
    // Any series, this Nota Fiscal included.
    const QVariant existe = session().connection().scalar(u"SELECT NF_Codigo from NFGeral where NF_Numero = :ppNr"_s,
                                                          {{u"ppNr"_s, numero}});
    if (existe.isValid() && !existe.isNull()
        && (!Pergunta(Tr(u"Este Número já existe."_s) + u"\r\r"_s + Tr(u"Deseja Continuar ?"_s) + u"\r"_s)
            || !Pergunta(Tr(u"Confirma ?"_s))))
        return;
    // Asked for every change; a number already in use has had two further questions before this
    // one.
    if (!Pergunta(Tr(u"Dados válidos"_s) + u"\r\r"_s + Tr(u"Confirma ?"_s) + u"\r"_s))
        return;
    // The provisional copy, the history row and the new number stand or fall
    // together: a failed post leaves neither a copy nor a history of a change
    // that did not happen.
    GravaCabecalho([&] {
        PegaDataServidor();
        GuardaRPS();
        // GuardaRPS may have posted the row, which ends its edit, so the edit is opened again
        // here.
        h.edit();
        nf("NF_Numero").setAsInteger(numero);
        nf("NF_NumStr").setAsString(texto);
        nf("NF_Emissao").setAsDate(emissao);
        CarimbaRegistro(h, u"NF"_s);
        GravaAlteracaoNF();
        h.post();
    });
}

void TF_NFFat_EmissaoCobranca::SB_QuemRPSClick()
{
    db::Query& h = cabecalho();
    // Gives user, date and time as one text, or an empty text when the date is unset. A date up to
    // db::emptyDate() counts as unset, so the result also tells whether the event has happened.
    auto quando = [](const char* usuario, const char* data, const char* hora) -> QString {
        const QDate d = nf(data).asDate();
        if (!d.isValid() || d <= db::emptyDate())
            return {};
        return nf(usuario).asString() + u" "_s + text::formatDate(d) + u" "_s
            + text::formatTime(nf(hora).asDateTime().time());
    };
    const QString enviado = h.active() && !h.isEmpty()
        ? quando("NF_Elet_RPS_EnvioUsu", "NF_Elet_RPS_EnvioData", "NF_Elet_RPS_EnvioHora")
        : QString();
    if (enviado.isEmpty()) {
        Informa(u"RPS não Enviado."_s);
        return;
    }
    QString texto = u"RPS Enviado: "_s + enviado;
    // Reached only when a sending date was found, so the header is known to be open on a row here.
    const QString recebido = quando("NF_Elet_RPS_RecebUsu", "NF_Elet_RPS_RecebData", "NF_Elet_RPS_RecebHora");
    if (!recebido.isEmpty())
        texto += u"\r\rRPS Recebido: "_s + recebido;
    Informa(texto);
}

void TF_NFFat_EmissaoCobranca::SB_ChangeClick()
{
    db::Query& h = cabecalho();
    if (!SB_Alteracao->isEnabled() || !h.active() || h.isEmpty())
        return;
    history::MostraAlteracoesArquivo(*this, nf("NF_Codigo").asString(), u"U_NFFat_EmissaoCobranca"_s,
                                     nf("NF_Numero").asString());
}

void TF_NFFat_EmissaoCobranca::SB_SaveAsClick()
{
    db::Query& h = cabecalho();
    if (!SB_SaveAs->isEnabled() || !h.active() || h.isEmpty())
        return;
    AvisaSemModelo();
}

// Shared by printing and Save As. A cancelled Nota Fiscal gets that message and goes no further.
void TF_NFFat_EmissaoCobranca::AvisaSemModelo()
{
    Panel1->setFocus();
    db::Query& h = cabecalho();
    if (h.active() && !h.isEmpty() && !nf("NF_Cancelada").asString().isEmpty()) {
        Informa(Tr(u"Nota Fiscal"_s) + u" "_s + Tr(u"Cancelada"_s));
        return;
    }
    TF_EndFuncoes funcoes(this);
    funcoes.AvisaModeloNF();
}

// The "cliente" request goes out before "fatura_insert". It runs from its button and also by
// itself at the end of a successful save.
void TF_NFFat_EmissaoCobranca::SB_SAPClick()
{
    EnviaIntegracao(u"cliente"_s);
    EnviaIntegracao(u"fatura_insert"_s);
}

// Always allows the closing. EncerraEmissao has to come first, since it is what lets go of a
// claimed series; without it the series would stay held after the form is gone.
bool TF_NFFat_EmissaoCobranca::FormCloseQuery()
{
    // An issuing not saved is dropped without a question; the series is freed.
    EncerraEmissao();
    // Only a save made in this showing leaves these lines open; the failing paths of
    // SB_GravarClick close them themselves.
    if (emitida_)
        session().fin().qyNFGDet.close();
    return true;
}

// Opens the form for the notice that is current in qyCobra, with qyServ on its process. The fields
// are set before the form is shown, because FormShow reads them. The mode is the process's
// Sv_TipoParam, and any value other than "VIEW" means issuing.
void EmiteNFCobranca(QWidget* owner)
{
    db::Query& c = session().serv().qyCobra;
    TF_NFFat_EmissaoCobranca f(owner);
    f.EdCodCobra->setText(c.fieldByName(u"Cob_Codigo"_s).asString());
    f.EdModo->setText(session().serv().qyServ.fieldByName(u"Sv_TipoParam"_s).asString());
    f.EdTipo->setText(u"Truck"_s);
    // A notice with a branch opens the form in Pronta. Without one, both fields stay empty and the
    // user starts by choosing the branch.
    if (c.fieldByName(u"Cob_FilialCod"_s).asInteger() > 0) {
        f.EditFilial->setText(c.fieldByName(u"Cob_FilialNome"_s).asString());
        f.EdCodFilial->setText(c.fieldByName(u"Cob_FilialCod"_s).asString());
    }
    ui::showModal(f);
}

// Opens header and lines first and then the form in "VIEW", which expects both ready. The notice
// current in qyCobra supplies the code and the branch.
void MostraNFCobranca(QWidget* owner, int codigoNF)
{
    TDM_Fin& fin = session().fin();
    db::Query& h = fin.qyNFGer;
    db::Query& l = session().geral().qyChama;
    // Both guards are declared before the form and so act after it is destroyed, which keeps the
    // queries open while the form still shows them.
    const db::CloseOnExit fechaCabecalho(h);
    const db::CloseOnExit fechaLinhas(l);
    h.close();
    h.SQL = QStringList{u"SELECT * from NFGeral"_s, u"where NF_Codigo = :ppCod"_s};
    h.paramByName(u"ppCod"_s).setAsInteger(codigoNF);
    h.open();
    l.close();
    l.SQL = QStringList{u"SELECT * from NFGeralDet"_s, u"where NFD_CodigoNF = :ppDet"_s};
    l.paramByName(u"ppDet"_s).setAsInteger(codigoNF);
    l.open();
    db::Query& c = session().serv().qyCobra;
    TF_NFFat_EmissaoCobranca f(owner);
    f.EdModo->setText(u"VIEW"_s);
    f.EdCodCobra->setText(c.fieldByName(u"Cob_Codigo"_s).asString());
    f.EdTipo->setText(u"Truck"_s);
    if (c.fieldByName(u"Cob_FilialCod"_s).asInteger() > 0) {
        f.EditFilial->setText(c.fieldByName(u"Cob_FilialNome"_s).asString());
        f.EdCodFilial->setText(c.fieldByName(u"Cob_FilialCod"_s).asString());
    }
    ui::showModal(f);
}
