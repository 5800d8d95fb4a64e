/*
 * Edits one process, a row of S_Servico held in the shared qyServ query, and opens the screens
 * that hang on it. AbreServ loads the row, MostraReserva sets the kind, the direction and the
 * titles and shows the form, and the destructor closes the queries. The navigator works through
 * two hooks: the first refuses an action or completes the row before it, the second brings the
 * form up to date after it. Most buttons first check the state, because satellites need a saved,
 * browsed row and the lookups write into a row being edited.
 */
#include "processes/U_Reserva.h"
#include "processes/RefIrma.h"
#include "processes/U_ReservaPDF.h"

#include "attachments/Attachments.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "data/U_DM_Serv.h"
#include "company/U_FilialEscolhe.h"
#include "history/History.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ScrollPage.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_Fornecedor.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckDoc_Master.h"
#include "trucking/U_TruckMercadoria.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using cadastro::TraduzPalavras;
using ui::named;

namespace {

// The form does not own this query: the methods, the lookups' callbacks and the free functions at
// the end all work on the same current row.
db::Query& serv()
{
    return session().serv().qyServ;
}

// Serves both as the display mask of the date edits and as the format for the date in the status
// bar, so it must stay a mask that both understand.
const QString kData = u"dd/MM/yyyy"_s;
const QString kHora = u"HH:mm"_s;
const QString kPeso = u"###,###,##0.000"_s;

// The channel colours by the box's item: empty, "Green", "Red", "Yellow",
// "Gray"; the red one in a white font.
const char* const kCanais[] = {"", "Green", "Red", "Yellow", "Gray"};
// Same length and order as kCanais, because PintaCanal uses the index of the box directly in this
// array.
const char* const kCoresCanal[] = {"", "lime", "red", "yellow", "silver"};

} // namespace

// Creates the widgets, binds them to the process or the agenda source, arranges them and connects
// the handlers. Texts that depend on the language, the country or the current row are left to
// FormShow.
TF_Reserva::TF_Reserva(QWidget* owner) : ui::Form(owner, "F_Reserva", u"Processo"_s)
{
    db::DataSource* ds = &session().serv().DS_Serv;
    db::DataSource* agenda = &session().serv().DS_Agenda;
    // Makes an edit bound to a column, on the process source unless another is given. Read-only
    // marks a value that is not typed here but comes from a picker, another screen or the code.
    const auto campo = [ds](QWidget* pai, const char* nome, const char* coluna, const QString& formato = {},
                            bool somenteLeitura = false, db::DataSource* fonte = nullptr) {
        auto* e = named(new ui::DBEdit(pai), nome);
        e->setDataSource(fonte ? fonte : ds);
        e->setDataField(QLatin1String(coluna));
        if (!formato.isEmpty())
            e->setDisplayFormat(formato);
        e->setReadOnly(somenteLeitura);
        return e;
    };

    // The caller's parameters, hidden; the kind keeps its design text when a
    // caller sets none.
    EditServ = named(new QLineEdit(u"EditServ"_s, this), "EditServ");
    EditExpImp = named(new QLineEdit(this), "EditExpImp");
    EditServ->hide();
    EditExpImp->hide();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel can take the focus because the handlers move it here first, so that the edit being
    // typed in is left before the row is looked at.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = named(new ui::DBNavigator(Panel1), "DBNavigator1");
    // Only these four: the form offers no deletion of a process.
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbInsert, ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost,
                                     ui::DBNavigator::nbCancel});
    ui::navigatorHints(DBNavigator1);
    DBNavigator1->setDataSource(ds);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    SB_Result = ui::textButton(Panel1, "SB_Result", u"Result"_s, QString());
    SB_Anexo = ui::textButton(Panel1, "SB_Anexo", u"Anexo"_s, QString());
    SB_ChangeHou = ui::textButton(Panel1, "SB_ChangeHou", u"Alteração"_s, QString());
    BB_Fechar = named(new QPushButton(u"X"_s, Panel1), "BB_Fechar");
    BB_Fechar->setToolTip(u"Fechar"_s);
    // Otherwise Enter in a field of the dialog could press this button and close the form.
    BB_Fechar->setAutoDefault(false);
    registro::painelSuperior(Panel1, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, DBNavigator1,
                             {SB_Calendario, SB_Calculadora, SB_Print, SB_Pdf, SB_Result, SB_Anexo, SB_ChangeHou},
                             BB_Fechar);

    // The satellites; their screens open from their own buttons.
    GB_Serv = named(new QGroupBox(this), "GB_Serv");
    SB_Taxas = ui::textButton(GB_Serv, "SB_Taxas", u"Conceitos"_s, QString());
    SB_Custos = ui::textButton(GB_Serv, "SB_Custos", u"Custos"_s, QString());
    SB_DocHouse = ui::textButton(GB_Serv, "SB_DocHouse", u"Documentos"_s, QString());
    SB_Detalhe = ui::textButton(GB_Serv, "SB_Detalhe", u"Detalhe"_s, QString());
    SB_Invoice = ui::textButton(GB_Serv, "SB_Invoice", u"Invoices"_s, QString());
    SB_Agenda = ui::textButton(GB_Serv, "SB_Agenda", u"Observação"_s, QString());
    SB_Carga = ui::textButton(GB_Serv, "SB_Carga", u"Mercadoria"_s, QString());
    L_CIFHou = named(new QLabel(GB_Serv), "L_CIFHou");
    L_CIFHou->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_MDH = named(new QLabel(GB_Serv), "L_MDH");
    L_IMO = named(new QLabel(u"IMO"_s, GB_Serv), "L_IMO");
    L_IMO->setStyleSheet(u"color: red"_s);
    L_IMO->setVisible(false);
    auto* satelites = new QGridLayout(GB_Serv);
    // The counter runs on through both loops: the seven buttons take columns 0 to 6, the total,
    // its currency and the danger mark 7 to 9.
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Taxas, SB_Custos, SB_DocHouse, SB_Detalhe, SB_Invoice,
                                                      SB_Agenda, SB_Carga})
        satelites->addWidget(w, 0, col++);
    // The goods' CIF total beside the goods button.
    for (QWidget* w : std::initializer_list<QWidget*>{L_CIFHou, L_MDH, L_IMO})
        satelites->addWidget(w, 0, col++);

    // The process row.
    GB_Dados = named(new QGroupBox(u"Dados Processo"_s, this), "GB_Dados");
    DBE_Data = campo(GB_Dados, "DBE_Data", "Sv_Data", kData, true);
    DBE_Hora = campo(GB_Dados, "DBE_Hora", "Sv_Hora", kHora, true);
    DBE_Referencia = campo(GB_Dados, "DBE_Referencia", "Sv_Referencia", {}, true);
    DBE_Tipo = campo(GB_Dados, "DBE_Tipo", "Sv_Tipo", {}, true);
    DBE_NrConhecimento = campo(GB_Dados, "DBE_NrConhecimento", "Sv_NrConhecimento");
    DBEDescricao = campo(GB_Dados, "DBEDescricao", "Sv_Descricao");
    DBEDescricao->setCharCase(ui::DBEdit::Upper);

    // A party: its pick and registration buttons, name, reference, contact.
    const auto parte = [&](const char* grupo, const QString& titulo, QGroupBox*& gb, QToolButton*& pega,
                           const char* nomePega, QToolButton*& cad, const char* nomeCad, const QString& dicaCad,
                           ui::DBEdit*& nome, const char* campoNome, QLabel*& rotuloRef, const char* nomeRotulo,
                           ui::DBEdit*& ref, const char* campoRef, ui::DBEdit*& contato, const char* campoContato) {
        gb = named(new QGroupBox(titulo, GB_Dados), grupo);
        pega = ui::textButton(gb, nomePega, u"Nome"_s, QString());
        cad = ui::textButton(gb, nomeCad, u"..."_s, dicaCad);
        nome = campo(gb, (QByteArray("DBE_") + campoNome + 3).constData(), campoNome, {}, true);
        rotuloRef = named(new QLabel(u"Ref."_s, gb), nomeRotulo);
        ref = campo(gb, (QByteArray("DBE_") + campoRef + 3).constData(), campoRef);
        contato = campo(gb, (QByteArray("DBE_") + campoContato + 3).constData(), campoContato);
        for (ui::DBEdit* e : {ref, contato})
            e->setCharCase(ui::DBEdit::Upper);
        auto* g = new QGridLayout(gb);
        g->addWidget(pega, 0, 0);
        g->addWidget(nome, 0, 1);
        g->addWidget(cad, 0, 2);
        g->addWidget(rotuloRef, 1, 0);
        g->addWidget(ref, 1, 1, 1, 2);
        g->addWidget(new QLabel(u"Contato"_s, gb), 2, 0);
        g->addWidget(contato, 2, 1, 1, 2);
    };
    parte("GB_Cliente", u"Cliente"_s, GB_Cliente, SB_ClientePega, "SB_ClientePega", SB_ClienteCad, "SB_ClienteCad",
          u"Cadastro Cliente"_s, DBE_ClienteFanta, "Sv_ClienteFanta", Label7, "Label7", DBE_ClienteRef,
          "Sv_ClienteRef", DBE_ClienteContato, "Sv_ClienteContato");
    parte("GB_Forn", u"Fornecedor"_s, GB_Forn, SB_FornecedorPega, "SB_FornecedorPega", SB_FornCad, "SB_FornCad",
          u"Cadastro Fornecedor"_s, DBE_FornFanta, "Sv_FornFanta", L_RefForne, "L_RefForne", DBE_FornRef,
          "Sv_FornRef", DBE_FornContato, "Sv_FornContato");
    // The shared helper gives the parties the same caption "Ref."; for the supplier this field
    // also takes a document number.
    L_RefForne->setText(u"Ref. / Nr. Doc:"_s);
    parte("GB_Desp", u"Despachante"_s, GB_Desp, SB_DespPega, "SB_DespPega", SB_DespCad, "SB_DespCad",
          u"Cadastro Despachante"_s, DBE_DespFanta, "Sv_DespFanta", Label12, "Label12", DBE_DespRef, "Sv_DespRef",
          DBE_DespContato, "Sv_DespContato");
    // The client's reference is often longer than its edit.
    connect(DBE_ClienteRef, &QLineEdit::textChanged, DBE_ClienteRef, [this](const QString& t) {
        DBE_ClienteRef->setToolTip(t.isEmpty() ? QString() : t);
    });

    Label11 = named(new QLabel(u"Tipo Carga / Vol"_s, GB_Dados), "Label11");
    DBCB_TipoCarga = named(new ui::DBComboBox(GB_Dados), "DBCB_TipoCarga");
    DBCB_TipoCarga->setEntries({u"LCL"_s, u"FCL"_s, u"FAK"_s, u"BB"_s});
    DBCB_TipoCarga->setDataSource(ds);
    DBCB_TipoCarga->setDataField(u"Sv_TipoCarga"_s);
    DBE_NrVol = campo(GB_Dados, "DBE_NrVol", "Sv_NrVol", {}, true);
    DBE_Peso = campo(GB_Dados, "DBE_Peso", "Sv_Peso", kPeso, true);
    DBE_Cubagem = campo(GB_Dados, "DBE_Cubagem", "Sv_Cubagem", kPeso, true);
    DBCB_Recebida = named(new ui::DBCheckBox(u"Recebida / DOC"_s, GB_Dados), "DBCB_Recebida");
    DBCB_Recebida->setDataSource(ds);
    DBCB_Recebida->setDataField(u"Sv_RecebidaSN"_s);
    DBE_RecebidaDt = campo(GB_Dados, "DBE_RecebidaDt", "Sv_RecebidaDt", kData);
    DBCB_Entrega = named(new ui::DBCheckBox(u"Entrega / Final"_s, GB_Dados), "DBCB_Entrega");
    DBCB_Entrega->setDataSource(ds);
    DBCB_Entrega->setDataField(u"Sv_EntregaSN"_s);
    DBE_EntregaDt = campo(GB_Dados, "DBE_EntregaDt", "Sv_EntregaDt", kData);
    GB_Operacional = named(new QGroupBox(u"Operacional"_s, GB_Dados), "GB_Operacional");
    DBE_Finaliza = campo(GB_Operacional, "DBE_Finaliza", "Sv_Finaliza", kData);
    (new QHBoxLayout(GB_Operacional))->addWidget(DBE_Finaliza);
    GB_Operacao = named(new QGroupBox(u"Operação"_s, GB_Dados), "GB_Operacao");
    DBE_Operacao = campo(GB_Operacao, "DBE_Operacao", "Sv_Operacao", kData);
    (new QHBoxLayout(GB_Operacao))->addWidget(DBE_Operacao);
    // The first list is what the user reads, the second what the column stores, matched by
    // position: "Cancelado" is stored as "Canc".
    RG_Status = new ui::DBRadioGroup(u"RG_Status"_s, u"Status"_s, {u"Cotação"_s, u"Book"_s, u"Cancelado"_s},
                                     {u"Cota"_s, u"Book"_s, u"Canc"_s}, 3, GB_Dados);
    RG_Status->setDataSource(ds);
    RG_Status->setDataField(u"Sv_Status"_s);
    SpeedButton1 = ui::textButton(GB_Dados, "SpeedButton1", u"Origem"_s, QString());
    DBE_OrigemNome = campo(GB_Dados, "DBE_OrigemNome", "Sv_OrigemNome", {}, true);
    L_Prontidao = named(new QLabel(u"Prontidão / Carga"_s, GB_Dados), "L_Prontidao");
    DBE_Prontidao = campo(GB_Dados, "DBE_Prontidao", "Sv_Prontidao", kData);
    L_Liberacao = named(new QLabel(u"Liberação / Carga"_s, GB_Dados), "L_Liberacao");
    DBE_Liberacao = campo(GB_Dados, "DBE_Liberacao", "Sv_Liberacao", kData);
    DBCB_Canal = named(new ui::DBComboBox(GB_Dados), "DBCB_Canal");
    {
        QStringList canais;
        for (const char* c : kCanais)
            canais << QLatin1String(c);
        DBCB_Canal->setEntries(canais);
    }
    DBCB_Canal->setShowsOnlyEntries(true);
    DBCB_Canal->setDataSource(ds);
    DBCB_Canal->setDataField(u"Sv_Canal"_s);
    SB_Vendedor = ui::textButton(GB_Dados, "SB_Vendedor", u"Vendedor"_s, QString());
    DBE_VendNome = campo(GB_Dados, "DBE_VendNome", "Sv_VendNome", {}, true);
    SB_Customer = ui::textButton(GB_Dados, "SB_Customer", u"Customer"_s, QString());
    DBE_CustNome = campo(GB_Dados, "DBE_CustNome", "Sv_CustNome", {}, true);
    SB_Filial = ui::textButton(GB_Dados, "SB_Filial", u"Filial"_s, QString());
    DBE_FilialNome = campo(GB_Dados, "DBE_FilialNome", "Sv_FilialNome", {}, true);

    // The direction of the process and its link to a sea or air process.
    GB_Integra = named(new QGroupBox(u"Integração"_s, GB_Dados), "GB_Integra");
    // This box and the next get their entries in FormShow, in the user's language.
    DBCB_Area = named(new ui::DBComboBox(GB_Integra), "DBCB_Area");
    DBCB_Area->setShowsOnlyEntries(true);
    DBCB_Area->setDataSource(ds);
    DBCB_Area->setDataField(u"Sv_IntegraArea"_s);
    DBCB_Modal = named(new ui::DBComboBox(GB_Integra), "DBCB_Modal");
    DBCB_Modal->setShowsOnlyEntries(true);
    DBCB_Modal->setDataSource(ds);
    DBCB_Modal->setDataField(u"Sv_IntegraModal"_s);
    DBE_IntegraRef = campo(GB_Integra, "DBE_IntegraRef", "Sv_IntegraRef", {}, true);
    SB_Ref = ui::textButton(GB_Integra, "SB_Ref", u"Referência"_s, QString());
    SB_DelRef = ui::textButton(GB_Integra, "SB_DelRef", u"X"_s, QString());
    auto* integra = new QGridLayout(GB_Integra);
    integra->addWidget(new QLabel(u"Área"_s, GB_Integra), 0, 0);
    integra->addWidget(DBCB_Area, 0, 1, 1, 2);
    integra->addWidget(new QLabel(u"Modal"_s, GB_Integra), 1, 0);
    integra->addWidget(DBCB_Modal, 1, 1, 1, 2);
    integra->addWidget(new QLabel(u"N / Ref.:"_s, GB_Integra), 2, 0);
    integra->addWidget(DBE_IntegraRef, 2, 1);
    integra->addWidget(SB_DelRef, 2, 2);
    integra->addWidget(SB_Ref, 3, 0);

    GB_FollowUp = named(new QGroupBox(u"Follow-up"_s, GB_Dados), "GB_FollowUp");
    // The follow-up dates come from the agenda query, not from the process query, so they match
    // the process only if AbreAgenda runs after the current row changes.
    DBE_FollowUp1 = campo(GB_FollowUp, "DBE_FollowUp1", "Sv_FollowUp1Dt", kData, true, agenda);
    DBE_FollowUp2 = campo(GB_FollowUp, "DBE_FollowUp2", "Sv_FollowUp2Dt", kData, true, agenda);
    auto* follow = new QHBoxLayout(GB_FollowUp);
    follow->addWidget(DBE_FollowUp1);
    follow->addWidget(DBE_FollowUp2);

    const auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), GB_Dados); };
    QGroupBox* inclusao = named(new QGroupBox(u"Inclusão"_s, GB_Dados), "GB_Inclusao");
    auto* inc = new QHBoxLayout(inclusao);
    inc->addWidget(DBE_Data);
    inc->addWidget(DBE_Hora);
    // A line of a column: its caption (none: the fields take the whole
    // width) and its fields side by side.
    using Linha = std::pair<QWidget*, std::vector<QWidget*>>;
    const auto coluna = [](const std::vector<Linha>& linhas) {
        auto* g = new QGridLayout;
        // The largest number of fields on one line decides how far a lone field stretches.
        int maisCampos = 1;
        for (const auto& l : linhas)
            maisCampos = std::max(maisCampos, int(l.second.size()));
        for (int i = 0; i < int(linhas.size()); ++i) {
            const auto& [titulo, campos] = linhas[i];
            if (titulo)
                g->addWidget(titulo, i, 0);
            // With at most two fields on a line, a lone field spans 2 grid columns after a caption
            // and 3 without one, so the right edges agree. Fields that share a line take one
            // column each.
            if (campos.size() == 1)
                g->addWidget(campos[0], i, titulo ? 1 : 0, 1, titulo ? maisCampos : maisCampos + 1);
            else
                for (int c = 0; c < int(campos.size()); ++c)
                    g->addWidget(campos[c], i, (titulo ? 1 : 0) + c, 1, 1);
        }
        // The empty row below the last line takes the spare height, which keeps the lines together
        // at the top.
        g->setRowStretch(int(linhas.size()), 1);
        return g;
    };
    // Three columns, so the whole process shows on a laptop's screen: the
    // process itself and its cargo, the parties, then where it stands.
    auto* dados = new QHBoxLayout(GB_Dados);
    dados->addLayout(coluna({
                         {nullptr, {inclusao}},
                         {rotulo("Referência"), {DBE_Referencia}},
                         {rotulo(""), {DBE_Tipo}},
                         {rotulo("Conhec."), {DBE_NrConhecimento}},
                         {rotulo("Descrição"), {DBEDescricao}},
                         {Label11, {DBCB_TipoCarga}},
                         {rotulo(""), {DBE_NrVol}},
                         {rotulo("Peso / Cubagem"), {DBE_Peso, DBE_Cubagem}},
                         {DBCB_Recebida, {DBE_RecebidaDt}},
                         {DBCB_Entrega, {DBE_EntregaDt}},
                         {nullptr, {GB_Operacional, GB_Operacao}},
                         {nullptr, {RG_Status}},
                     }),
                     1);
    dados->addLayout(coluna({{nullptr, {GB_Cliente}}, {nullptr, {GB_Forn}}, {nullptr, {GB_Desp}}}), 1);
    dados->addLayout(coluna({
                         {SpeedButton1, {DBE_OrigemNome}},
                         {L_Prontidao, {DBE_Prontidao}},
                         {L_Liberacao, {DBE_Liberacao}},
                         {rotulo("Canal"), {DBCB_Canal}},
                         {SB_Vendedor, {DBE_VendNome}},
                         {SB_Customer, {DBE_CustNome}},
                         {SB_Filial, {DBE_FilialNome}},
                         {nullptr, {GB_Integra}},
                         {nullptr, {GB_FollowUp}},
                     }),
                     1);

    // Panel 0 shows the last change, written by MostraUltimaAlteracao, and panel 1 the mode,
    // written by MostraModo.
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);
    // The process's fields scroll, when the window is smaller than they need,
    // under the toolbar and the satellites' bar, which stay in sight.
    auto* pagina = named(new ui::ScrollPage(this, GB_Dados), "SP_Dados");
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Serv);
    box->addWidget(pagina, 1);
    box->addWidget(StatusBar1);

    // This hook stops an action by throwing SilentAbort. DBNavigator1Click, set below, handles
    // what follows an action that went through.
    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    const std::pair<QToolButton*, void (TF_Reserva::*)()> cliques[] = {
        {SB_Primeiro, &TF_Reserva::SB_PrimeiroClick},
        {SB_Anterior, &TF_Reserva::SB_AnteriorClick},
        {SB_Proximo, &TF_Reserva::SB_ProximoClick},
        {SB_Ultimo, &TF_Reserva::SB_UltimoClick},
    };
    // The lambda copies the member pointer, so it does not depend on the local table, which is
    // gone by the time a button is clicked.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { ImprimeReserva(*this); }));
    connect(SB_Pdf, &QToolButton::clicked, this, ui::guard([this] { SalvaPdfReserva(*this); }));
    const std::pair<QToolButton*, void (TF_Reserva::*)()> botoesSatelites[] = {
        {SB_Taxas, &TF_Reserva::SB_TaxasClick},       {SB_Custos, &TF_Reserva::SB_CustosClick},
        {SB_Agenda, &TF_Reserva::SB_AgendaClick},     {SB_DocHouse, &TF_Reserva::SB_DocHouseClick},
        {SB_Detalhe, &TF_Reserva::SB_DetalheClick},   {SB_Carga, &TF_Reserva::SB_CargaClick},
        {SB_Invoice, &TF_Reserva::SB_InvoiceClick},   {SB_Result, &TF_Reserva::SB_ResultClick},
        {SB_Anexo, &TF_Reserva::SB_AnexoClick},       {SB_ChangeHou, &TF_Reserva::SB_ChangeHouClick},
    };
    for (const auto& [botao, clique] : botoesSatelites)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Ref, &QToolButton::clicked, this, ui::guard([this] { SB_RefClick(); }));
    connect(SB_DelRef, &QToolButton::clicked, this, ui::guard([this] { SB_DelRefClick(); }));
    // The filter keeps these two lists from being changed while the process is linked; see
    // eventFilter.
    for (QWidget* lista : {static_cast<QWidget*>(DBCB_Area), static_cast<QWidget*>(DBCB_Modal)})
        lista->installEventFilter(this);
    const std::pair<QToolButton*, void (TF_Reserva::*)()> partes[] = {
        {SB_ClientePega, &TF_Reserva::SB_ClientePegaClick}, {SB_FornecedorPega, &TF_Reserva::SB_FornecedorPegaClick},
        {SB_DespPega, &TF_Reserva::SB_DespPegaClick},       {SB_Vendedor, &TF_Reserva::SB_VendedorClick},
        {SB_Customer, &TF_Reserva::SB_CustomerClick},       {SpeedButton1, &TF_Reserva::SpeedButton1Click},
        {SB_Filial, &TF_Reserva::SB_FilialClick},           {SB_ClienteCad, &TF_Reserva::SB_ClienteCadClick},
        {SB_DespCad, &TF_Reserva::SB_DespCadClick},         {SB_FornCad, &TF_Reserva::SB_FornCadClick},
    };
    for (const auto& [botao, clique] : partes)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    // This is the window of the drop-down list, not the box itself. Watching it lets eventFilter
    // take the channel colour off while the list is open.
    DBCB_Canal->view()->window()->installEventFilter(this);
    connect(DBCB_Canal, &QComboBox::currentIndexChanged, this, [this] { ui::runGuarded([this] { PintaCanal(); }); });
    registerTexts();
}

// Closes both shared queries, so whoever called MostraReserva finds the process query closed on
// return. The guard keeps an exception from leaving the destructor, which would end the program.
TF_Reserva::~TF_Reserva()
{
    ui::runGuarded([] {
        session().serv().qyAgenda.close();
        serv().close();
    });
}

// Needs the query opened and the caller's parameters set beforehand: the counts use the current
// code, and the kind decides whether the area can be changed.
void TF_Reserva::FormShow()
{
    const auto palavras = [](std::initializer_list<const char*> p, const QString& sep) {
        QStringList l;
        for (const char* w : p)
            l << QString::fromUtf8(w);
        return TraduzPalavras(l, sep);
    };
    DBCB_Recebida->setText(Tr(u"Recebida"_s) + u" / DOC"_s);
    DBCB_Entrega->setText(Tr(u"Entrega"_s) + u" / Final"_s);
    // Takes the first six letters of the group's title: "Despachante" gives "Ref. Despac".
    Label12->setText(u"Ref. "_s + GB_Desp->title().left(6));
    Label7->setText(u"Ref. "_s + Tr(u"Cliente"_s));
    GB_Dados->setTitle(palavras({"Dados", "Processo"}, u" "_s));
    Label11->setText(Tr(u"Tipo Carga"_s) + u" / Vol"_s);
    SB_DocHouse->setToolTip(Tr(u"Documentos"_s) + u" HOUSE"_s);
    const std::pair<QToolButton*, const char*> escolhas[] = {
        {SB_ClientePega, "Cliente"}, {SB_FornecedorPega, "Fornecedor"}, {SB_DespPega, "Despachante"},
        {SB_Vendedor, "Vendedor"},   {SB_Customer, "Customer"},          {SB_Filial, "Filial"}};
    for (const auto& [botao, palavra] : escolhas)
        botao->setToolTip(Tr(u"Selecionar"_s) + u" "_s + Tr(QString::fromUtf8(palavra)));
    SB_Carga->setToolTip(Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Mercadoria"_s));
    // In Mexico the two dates and the supplier's reference carry fixed local names. Elsewhere the
    // words are translated one by one and joined with a slash.
    if (session().constantes().EdLocPais != u"Mexico"_s) {
        L_Prontidao->setText(palavras({"Prontidão", "Carga"}, u" / "_s));
        L_Liberacao->setText(palavras({"Liberação", "Carga"}, u" / "_s));
    } else {
        L_Prontidao->setText(u"Estima Previo"_s);
        L_Liberacao->setText(u"Estima Despacho"_s);
        L_RefForne->setText(u"Nr. Pedimento"_s);
    }
    ContaDocumentos();
    MostraValorCIF();
    ContaInvoices();
    MostraUltimaAlteracao();
    AbreAgenda();
    DBCB_Area->setTranslatedEntries({u"Exportação"_s, u"Importação"_s, u"Nacional"_s});
    DBCB_Modal->setTranslatedEntries({QString(), u"Marítimo"_s, u"Aéreo"_s, u"Rodoviário"_s});
    // The current row shown as browsed; an empty query has nothing to show.
    db::Query& q = serv();
    // Only a browsed row goes through this edit and cancel; on a row being edited or inserted the
    // cancel would throw the user's entries away.
    if (q.active() && !q.isEmpty() && q.state() == db::DsState::Browse) {
        q.edit();
        q.cancel();
    }
    MostraModo();
    // For a truck process the direction is not chosen here, so the box stays disabled while the
    // form is open.
    if (EditServ->text() == u"truck"_s)
        DBCB_Area->setEnabled(false);
    PintaCanal();
}

// Returns 0 when the query is closed or has no rows, and a row not yet saved has no code either.
// Callers use 0 as "no saved process", and the queries that take it as a parameter then count
// nothing for this form.
int TF_Reserva::Codigo() const
{
    db::Query& q = serv();
    if (!q.active() || q.isEmpty())
        return 0;
    return q.fieldByName(u"Sv_Codigo"_s).asInteger();
}

void TF_Reserva::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Does not return: it tells the user what is needed and then throws. Called before a post, this
// keeps the row unsaved and still open for editing, and the exception is silent because the
// message has already been shown.
void TF_Reserva::Recusa(const QString& palavra)
{
    Informa(Tr(u"Necessário"_s) + u" "_s + Tr(palavra));
    throw db::SilentAbort();
}

void TF_Reserva::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoServ);
}

// The argument is the position in the table below: 0 first, 1 previous, 2 next, 3 last.
void TF_Reserva::Anda(int movimento)
{
    // "Primeiro" and "Último" report the end the rows already stand on, a
    // step the end it reaches; only a browsed row moves.
    using registro::Fim;
    db::Query& q = serv();
    // Pairs the movement with the end to report. Since the argument indexes this table directly,
    // its order must match the four click handlers.
    const std::pair<std::function<void()>, Fim> passos[] = {{[&q] { q.first(); }, Fim::JaNoInicio},
                                                            {[&q] { q.prior(); }, Fim::Inicio},
                                                            {[&q] { q.next(); }, Fim::Final},
                                                            {[&q] { q.last(); }, Fim::JaNoFinal}};
    Panel1->setFocus();
    registro::anda(q, MD, passos[movimento].first, passos[movimento].second);
    // The agenda is a query of its own and does not follow the process row, so it is reopened with
    // the new code. The last change, the invoice count and the channel colour belong to the row as
    // well and are redone with it.
    AbreAgenda();
    MostraUltimaAlteracao();
    ContaInvoices();
    PintaCanal();
}

void TF_Reserva::SB_PrimeiroClick() { Anda(0); }
void TF_Reserva::SB_AnteriorClick() { Anda(1); }
void TF_Reserva::SB_ProximoClick() { Anda(2); }
void TF_Reserva::SB_UltimoClick() { Anda(3); }

// Runs before the navigator acts, and throwing SilentAbort is how it refuses. The focus leaves the
// current edit first, so the checks see the row rather than a half-typed field.
void TF_Reserva::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    db::Query& q = serv();
    switch (button) {
    case ui::DBNavigator::nbInsert:
        // A new row cannot be started while another one is still being edited or inserted.
        if (q.state() != db::DsState::Browse) {
            Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
            throw db::SilentAbort();
        }
        break;
    case ui::DBNavigator::nbEdit:
        // Without a saved row there is nothing to edit.
        if (Codigo() < 1) {
            Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
            throw db::SilentAbort();
        }
        break;
    case ui::DBNavigator::nbPost: {
        // The first missing value ends the post: description, then branch, then area. Only the
        // description gets the focus, as the others are not typed but chosen from a button or a
        // list.
        if (q.fieldByName(u"Sv_Descricao"_s).asString().isEmpty()) {
            DBEDescricao->setFocus();
            Recusa(u"Descrição"_s);
        }
        if (q.fieldByName(u"Sv_FilialNome"_s).asString().isEmpty())
            Recusa(u"Filial"_s);
        if (q.fieldByName(u"Sv_IntegraArea"_s).asString().isEmpty())
            Recusa(u"Área"_s);
        // The navigator makes the stamp, the reference, the history and the
        // row one unit: a post the server refuses leaves none of them.
        CarimbaRegistro(q, u"Sv"_s);
        // A number is taken only for a row without a reference, so saving again keeps the old one.
        // It comes after the checks, so a post refused by them does not use up a number.
        if (q.fieldByName(u"Sv_Referencia"_s).asString().isEmpty()) {
            TF_EndFuncoes numeros(this);
            numeros.PegaNumeroReferencia();
        }
        // The history is written for changes only; a new row has no earlier values to compare and
        // no code yet. If the link was dropped during this edit, a second entry carries the lines
        // kept by CancelaIntegracao.
        if (q.state() == db::DsState::Edit) {
            history::GravaAlteracaoHouse(*this, QString::number(Codigo()), u"U_Reserva"_s);
            if (!integracaoCancelada_.isEmpty())
                history::GravaAlteracaoHouse(*this, QString::number(Codigo()), u"U_Reserva_Agenda"_s,
                                             integracaoCancelada_);
        }
        break;
    }
    default:
        break;
    }
}

// Runs after the action. For an insert it fills in the defaults; for the others it brings the
// direction, the status bar and the counts in line with the row now shown.
void TF_Reserva::DBNavigator1Click(ui::DBNavigator::Button button)
{
    db::Query& q = serv();
    // Saved with the row, or given up with the edit (the link comes back).
    if (button == ui::DBNavigator::nbPost || button == ui::DBNavigator::nbCancel)
        integracaoCancelada_.clear();
    if (button == ui::DBNavigator::nbInsert) {
        // Whoever opens the process attends it.
        PreencheNovoServico(q);
        // Code 0 means that no branch is chosen yet; the post is refused as long as the branch
        // name is empty.
        q.fieldByName(u"Sv_FilialCod"_s).setAsInteger(0);
        const QString tipo = EditServ->text();
        QString nome;
        if (tipo == u"serv"_s)
            nome = Tr(u"Serviço"_s);
        else if (tipo == u"desp"_s)
            nome = Tr(u"Despacho"_s);
        else if (tipo == u"truck"_s)
            nome = u"Truck"_s;
        // A known kind is stored twice: "desp" puts the translated "Despacho" into Sv_Tipo and
        // "desp" itself into Sv_TipoParam. An unknown kind leaves both empty.
        const bool conhecido = !nome.isEmpty();
        q.fieldByName(u"Sv_Tipo"_s).setAsString(nome);
        q.fieldByName(u"Sv_TipoParam"_s).setAsString(conhecido ? tipo : QString());
        // A new process starts as an export, so the area asked for by the post is filled unless
        // the user clears it.
        q.fieldByName(u"Sv_IntegraArea"_s).setAsString(Tr(u"Exportação"_s));
    }
    const QString area = q.active() ? q.fieldByName(u"Sv_IntegraArea"_s).asString() : QString();
    // Keeps the first three letters in lower case: "Importação" gives "imp" and "Exportação" gives
    // "exp". AtualizaResponsaveis and the charge and cost screens work with this short form.
    EditExpImp->setText(area.left(3).toLower());
    MostraUltimaAlteracao();
    MostraModo();
    // An insert and a cancel put another row in view, and the agenda has to follow. For a new row
    // the code is 0, so the agenda comes out empty and the old process's dates disappear.
    if (button == ui::DBNavigator::nbInsert || button == ui::DBNavigator::nbCancel)
        AbreAgenda();
    // The row shown changed or got its code: its invoices are counted anew.
    ContaInvoices();
}

void TF_Reserva::MostraValorCIF()
{
    // In the order the items were made: the first currency fixes the total's;
    // items without currency before it count under it; a later item in
    // another currency or in none mixes the total. One statement tells it.
    const QString temMoeda = u"COALESCE(Itt_MoedaCIF, 0) <> 0"_s;
    // An item counts as dangerous when either of the two columns is filled; a null is treated like
    // an empty text.
    const QString perigo = u"COALESCE(Itt_IMO, '') <> '' OR COALESCE(Itt_ONU, '') <> ''"_s;
    db::Query q(&session().connection());
    // The walk over the items is replaced by comparing keys: PrimeiraMoeda is the lowest key with
    // a currency, UltimaSem the highest key without one. Item keys are taken to grow in the order
    // the items were made.
    q.SQL = QStringList{
        u"SELECT COUNT(*) Qte,"_s,
        u"  SUM(CASE WHEN "_s + perigo + u" THEN 1 ELSE 0 END) Perigosos,"_s,
        u"  COUNT(DISTINCT CASE WHEN "_s + temMoeda + u" THEN Itt_MoedaCIF END) Moedas,"_s,
        u"  MAX(CASE WHEN "_s + temMoeda + u" THEN Mo_Sigla END) Sigla,"_s,
        u"  SUM(Itt_ValorCIF) Soma,"_s,
        u"  MIN(CASE WHEN "_s + temMoeda + u" THEN Itt_Codigo END) PrimeiraMoeda,"_s,
        u"  MAX(CASE WHEN "_s + temMoeda + u" THEN NULL ELSE Itt_Codigo END) UltimaSem"_s,
        u"from S_TruckItens"_s,
        u"LEFT OUTER JOIN A_Moeda ON Itt_MoedaCIF = Mo_Codigo"_s,
        u"where Itt_CodHouse = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(Codigo());
    // A statement made only of aggregates returns one row even when no item matches, so no test
    // for an empty result is needed.
    q.open();
    const db::Field primeira = q.fieldByName(u"PrimeiraMoeda"_s);
    const db::Field ultimaSem = q.fieldByName(u"UltimaSem"_s);
    // Item 1 without currency and items 2 and 3 in the same one give 2 against 1: not mixed. Item
    // 1 with a currency and item 2 without give 1 against 2: mixed. With no currency at all the
    // first key is null, so the sum is shown without a symbol.
    const bool misturada =
        q.fieldByName(u"Moedas"_s).asInteger() > 1
        || (!primeira.isNull() && !ultimaSem.isNull() && ultimaSem.asInteger() > primeira.asInteger());
    const double soma = misturada ? 0 : q.fieldByName(u"Soma"_s).asFloat();
    const QString sigla = q.fieldByName(u"Sigla"_s).asString();
    const int itens = q.fieldByName(u"Qte"_s).asInteger();
    const bool perigosa = q.fieldByName(u"Perigosos"_s).asInteger() > 0;
    q.close();
    L_CIFHou->clear();
    L_MDH->clear();
    // A mixed total was set to 0 above, so it falls into the second branch, which shows a word in
    // place of an amount. A true sum of 0 in one currency leaves both labels empty.
    if (soma != 0) {
        L_CIFHou->setText(text::formatFloat(u"###,##0.00"_s, soma));
        L_MDH->setText(sigla);
    } else if (misturada) {
        L_CIFHou->setText(Tr(u"MOEDA"_s));
    }
    L_IMO->setVisible(perigosa);
    SB_Carga->setText(Tr(u"Mercadoria"_s) + u" "_s + QString::number(itens));
}

// The statement must count for the current process and name its parameter pp1.
int TF_Reserva::Conta(const QString& sql) const
{
    return session().connection().scalar(sql, {{u"pp1"_s, Codigo()}}).toInt();
}

void TF_Reserva::ContaDocumentos()
{
    const int n = Conta(u"SELECT Count(0) as Qte from S_DocHouse where DH_HouseCod = :pp1"_s);
    SB_DocHouse->setText(Tr(u"Documentos"_s) + u" "_s + QString::number(n));
}

void TF_Reserva::ContaInvoices()
{
    // A process not yet saved has no code: house code 0 is a master's
    // invoice, never this process's.
    const int n = Codigo() > 0 ? Conta(u"SELECT COUNT(0) cont from S_Invoice where Inv_CodHouse = :pp1"_s) : 0;
    SB_Invoice->setText(u"Invoices "_s + QString::number(n));
}

// Reads the remarks and follow-up columns of the same S_Servico row through a second query, which
// feeds the follow-up edits. It must run again whenever the current process changes.
void TF_Reserva::AbreAgenda()
{
    db::Query& a = session().serv().qyAgenda;
    a.close();
    a.SQL = QStringList{u"SELECT"_s,
                        u"Sv_Observacao,   "_s,
                        u"Sv_FollowUp1Dt, Sv_FollowUp1UsuCo, Sv_FollowUp1UsuNo,"_s,
                        u"Sv_FollowUp2Dt, Sv_FollowUp2UsuCo, Sv_FollowUp2UsuNo,"_s,
                        u"Sv_Codigo, Sv_StatusServico, Sv_AgUsuario, Sv_AgUsuData,"_s,
                        u"Sv_AgUsuHora, Sv_Complexo from S_Servico"_s,
                        u"where Sv_Codigo = :pp1"_s};
    a.paramByName(u"pp1"_s).setAsInteger(Codigo());
    a.open();
    // A remark made of blanks alone counts as none. With a real one the button shows "OK" in red,
    // otherwise it is navy.
    const bool temObs = !a.isEmpty() && !a.fieldByName(u"Sv_Observacao"_s).asString().trimmed().isEmpty();
    SB_Agenda->setText(Tr(u"Observação"_s) + (temObs ? u" - OK"_s : QString()));
    SB_Agenda->setStyleSheet(temObs ? u"color: red"_s : u"color: navy"_s);
}

void TF_Reserva::MostraUltimaAlteracao()
{
    // Cleared before the test, so the text of the previous row does not stay when the current one
    // has no user stamp.
    StatusPanel[0]->clear();
    db::Query& q = serv();
    if (!q.active() || q.fieldByName(u"Sv_Usuario"_s).asString().isEmpty())
        return;
    StatusPanel[0]->setText(Tr(u"Alteração"_s) + u":"_s + u" "_s + q.fieldByName(u"Sv_Usuario"_s).asString()
                            + u" - "_s + q.fieldByName(u"Sv_UsuData"_s).asDate().toString(kData) + u" - "_s
                            + q.fieldByName(u"Sv_UsuHora"_s).asDateTime().toString(u"HH:mm:ss"_s));
}

void TF_Reserva::PintaCanal()
{
    const int i = DBCB_Canal->currentIndex();
    QString estilo;
    // Index 0 is the empty channel and -1 means no entry; both leave the style empty, which
    // restores the normal look. Index 2, red, is the one that gets white letters.
    if (i > 0 && i < int(std::size(kCoresCanal))) {
        estilo = u"background: "_s + QLatin1String(kCoresCanal[i]) + (i == 2 ? u"; color: white"_s : u"; color: black"_s);
    }
    DBCB_Canal->setStyleSheet(estilo);
    db::Query& q = serv();
    // Has nothing to do with the colour; it is refreshed here because this method runs after each
    // move to another row.
    DBCB_TipoCarga->setToolTip(q.active() ? q.fieldByName(u"Sv_TipoCarga"_s).asString() : QString());
}

bool TF_Reserva::eventFilter(QObject* watched, QEvent* event)
{
    // The block holds only while the row is being edited and carries a linked process; a browsed
    // or unlinked row lets the lists work as usual.
    if ((watched == DBCB_Area || watched == DBCB_Modal) && serv().active()
        && serv().state() != db::DsState::Browse && serv().fieldByName(u"Sv_IntegraCod"_s).asInteger() > 0) {
        // The user gets the message and the focus goes back to the panel. Returning true swallows
        // the event, so the list does not take it.
        if (event->type() == QEvent::FocusIn) {
            ui::runGuarded([this] { ListaIntegracaoEnter(); });
            return true;
        }
        // The click that brought the focus must not open the list either.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            return true;
    }
    if (watched == DBCB_Canal->view()->window()) {
        // The colour would otherwise reach the open list. It is put back when the list closes and
        // not only on a new choice, because closing without a change does not emit
        // currentIndexChanged.
        if (event->type() == QEvent::Show)
            DBCB_Canal->setStyleSheet(QString());
        else if (event->type() == QEvent::Hide)
            ui::runGuarded([this] { PintaCanal(); });
    }
    return ui::Form::eventFilter(watched, event);
}

// A closed query counts as browsing. Unlike ProcessoNavegando it does not ask for a saved process.
bool TF_Reserva::ConfereNavegando()
{
    Panel1->setFocus();
    db::Query& q = serv();
    if (!q.active() || q.state() == db::DsState::Browse)
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    return false;
}

// Stands before the methods that write into the row. A closed query counts as not editing.
bool TF_Reserva::ConfereEditando()
{
    db::Query& q = serv();
    if (q.active() && (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert))
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
    return false;
}

// The check before most satellites: the row must be browsed and have a code, because the
// satellite's rows point to it.
bool TF_Reserva::ProcessoNavegando()
{
    Panel1->setFocus();
    db::Query& q = serv();
    return registro::confereRegistroNavegando(MD, !q.active() || q.state() == db::DsState::Browse, Codigo());
}

void TF_Reserva::SB_TaxasClick()
{
    if (!ProcessoNavegando())
        return;
    // Charges are entered against a client, so the process must have one first; the costs below
    // have no such condition.
    if (DBE_ClienteFanta->text().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cliente"_s));
        return;
    }
    // Names the satellite's query, its table, its key and the column that holds the process code,
    // then the screen and its parameters.
    registro::abreSatelite(this, session().serv().qyAdicional, u"S_Adicional"_s, u"Adc_Codigo"_s, u"Adc_CodServ"_s,
                           Codigo(), u"TF_Adicional"_s,
                           {{u"Caption"_s, windowTitle() + u" - "_s + Tr(u"Taxas"_s)},
                            {u"EditExpImp"_s, EditExpImp->text()}});
}

void TF_Reserva::SB_CustosClick()
{
    if (!ProcessoNavegando())
        return;
    registro::abreSatelite(this, session().serv().qyCusto, u"S_Custo"_s, u"Cus_Codigo"_s, u"Cus_CodServ"_s, Codigo(),
                           u"TF_Reserva_Custo"_s,
                           {{u"Caption"_s, windowTitle() + u" - "_s + Tr(u"Custos"_s)},
                            {u"EditExpImp"_s, EditExpImp->text()}});
}

void TF_Reserva::SB_AgendaClick()
{
    if (!ProcessoNavegando())
        return;
    // Opened anew before the screen, so it starts from the stored row, and again after it, so the
    // button and the follow-up dates show what was changed there.
    AbreAgenda();
    openScreen(u"TF_ReservaAgenda"_s, {}, this);
    AbreAgenda();
}

void TF_Reserva::SB_DocHouseClick()
{
    Panel1->setFocus();
    AbreDocHouse(*this);
    // Documents may have been added or removed in that screen, so the number on the button is
    // counted again.
    ContaDocumentos();
}

void TF_Reserva::SB_DetalheClick()
{
    Panel1->setFocus();
    AbreDetalheHouse(*this, MD);
}

void TF_Reserva::SB_CargaClick()
{
    Panel1->setFocus();
    // The total, the item count and the danger mark are worked out again only when the goods
    // screen reports back true.
    if (AbreMercadoriasHouse(*this))
        MostraValorCIF();
}

// The house is identified by its own code, and its own reference fills the place of the master's.
// The labels that a house cannot fill are passed empty.
void TF_Reserva::SB_InvoiceClick()
{
    if (!ProcessoNavegando())
        return;
    db::Query& q = serv();
    // The list of a trucking house gets the house itself: it has no master here.
    openScreen(u"TF_InvoiceProcura"_s,
               {{u"Caption"_s, windowTitle() + u" - Invoices"_s},
                {u"EdCodHou"_s, QString::number(Codigo())},
                {u"EditParam"_s, EditServ->text()},
                {u"L_RefMaster"_s, q.fieldByName(u"Sv_Referencia"_s).asString()},
                {u"L_NrDoc"_s, q.fieldByName(u"Sv_NrConhecimento"_s).asString()},
                {u"L_Origem"_s, QString()},
                {u"L_Terminal"_s, QString()},
                {u"L_Agente"_s, QString()},
                {u"L_FFinan"_s, QString()},
                {u"L_Saida"_s, QString()},
                {u"L_Carrega"_s, QString()}},
               this);
    ContaInvoices();
}

void TF_Reserva::SB_ResultClick()
{
    // The key is asked for before the state.
    Panel1->setFocus();
    // With no row, or with a new one not yet saved, the user hears that no record is selected
    // instead of a remark about the mode.
    if (Codigo() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    if (!ConfereNavegando())
        return;
    openScreen(u"TF_Cost_Serv"_s,
               {{u"Ed_Tipo"_s, EditServ->text()}, {u"L_Modal"_s, serv().fieldByName(u"Sv_IntegraArea"_s).asString()}},
               this);
}

void TF_Reserva::SB_AnexoClick()
{
    if (!ProcessoNavegando())
        return;
    const QString tipo = EditServ->text();
    const QString referencia = serv().fieldByName(u"Sv_Referencia"_s).asString();
    // The attachments are kept under a name for the kind together with the process code, so these
    // names must not change once documents are linked. Another kind, such as "truck", opens
    // nothing here.
    if (tipo == u"serv"_s)
        attachments::AbreVincularDocs(*this, u"U_Truck_Servico"_s, QString::number(Codigo()),
                                      Tr(u"Serviço"_s) + u" - "_s + referencia);
    else if (tipo == u"desp"_s)
        attachments::AbreVincularDocs(*this, u"U_Truck_Despacho"_s, QString::number(Codigo()),
                                      Tr(u"Despacho"_s) + u" - "_s + referencia);
}

// Looks the changes up under "U_Reserva", the same name the post writes them with; the two must
// stay equal. There is no check of the state, so the list can also be seen during an edit.
void TF_Reserva::SB_ChangeHouClick()
{
    history::MostraAlteracoesHouse(*this, QString::number(Codigo()), u"U_Reserva"_s,
                                   db::currentText(serv(), u"Sv_Referencia"_s));
}

namespace {

// Writes the code and the name of the row chosen in a lookup into two
// columns of the process row.
std::function<void(db::Query&)> copiaEscolha(const char* codigo, const char* nome, const char* destCodigo,
                                      const char* destNome)
{
    // The lambda copies the pointers, not the characters, so the column names passed in must be
    // literals or otherwise outlive the lookup. It writes into the process row, which is why the
    // callers check for an edit first.
    return [=](db::Query& c) {
        db::Query& q = serv();
        q.fieldByName(QLatin1String(destCodigo)).setAsInteger(c.fieldByName(QLatin1String(codigo)).asInteger());
        q.fieldByName(QLatin1String(destNome)).setAsString(c.fieldByName(QLatin1String(nome)).asString());
    };
}

} // namespace

// The people in charge are looked at again only after the lookup reports a choice; giving it up
// leaves the row as it was.
void TF_Reserva::SB_ClientePegaClick()
{
    if (ConfereEditando()
        && ChamaClientePre(this, Tr(u"Cliente"_s), copiaEscolha("Cl_Codigo", "Cl_Fanta", "Sv_ClienteCod", "Sv_ClienteFanta")))
        AtualizaResponsaveis();
}

void TF_Reserva::SB_FornecedorPegaClick()
{
    if (ConfereEditando())
        ChamaFornPre(this, Tr(u"Fornecedor"_s), copiaEscolha("Fo_Codigo", "Fo_Fantasia", "Sv_FornCod", "Sv_FornFanta"));
}

// This party is picked from the clients, hence the Cl_ columns; SB_DespCadClick opens the client
// registration for the same reason.
void TF_Reserva::SB_DespPegaClick()
{
    if (ConfereEditando())
        ChamaClientePre(this, Tr(u"Despachante"_s), copiaEscolha("Cl_Codigo", "Cl_Fanta", "Sv_DespCod", "Sv_DespFanta"));
}

void TF_Reserva::SB_VendedorClick()
{
    if (ConfereEditando())
        ChamaPre(this, Tr(u"Vendedor"_s), u"vendedor"_s, copiaEscolha("Ve_Codigo", "Ve_Fantasia", "Sv_VendCod", "Sv_VendNome"));
}

void TF_Reserva::SB_CustomerClick()
{
    if (ConfereEditando())
        ChamaPre(this, u"Customer"_s, u"senha"_s, copiaEscolha("SEN_Codigo", "SEN_Nome", "Sv_CustCod", "Sv_CustNome"));
}

void TF_Reserva::SpeedButton1Click()
{
    if (ConfereEditando())
        ChamaPre(this, Tr(u"Origem"_s), u"porto"_s, copiaEscolha("Po_Codigo", "Po_Nome", "Sv_OrigemCod", "Sv_OrigemNome"));
}

void TF_Reserva::SB_FilialClick()
{
    if (ConfereEditando())
        EscolheFilialProcesso(this, serv());
}

// The leading colons reach the free function of the same name rather than this method. Only "imp"
// counts as import: "exp" and "nac" both pass false.
void TF_Reserva::AtualizaResponsaveis()
{
    ::AtualizaResponsaveis(serv(), EditExpImp->text() == u"imp"_s, MD);
}

// An empty client column becomes code 0 through toInt; the text for a blank search is handed over
// along with it.
void TF_Reserva::SB_ClienteCadClick()
{
    AbreCliente(this, db::currentValue(serv(), u"Sv_ClienteCod"_s).toInt(), windowTitle(),
                textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), true);
}

void TF_Reserva::SB_DespCadClick()
{
    AbreCliente(this, db::currentValue(serv(), u"Sv_DespCod"_s).toInt(), windowTitle(),
                textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), false);
}

void TF_Reserva::SB_FornCadClick()
{
    AbreFornecedor(this, db::currentValue(serv(), u"Sv_FornCod"_s).toInt(),
                   textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), false);
}

bool TF_Reserva::FormCloseQuery()
{
    db::Query& q = serv();
    // With the query closed there is no pending edit to ask about.
    if (!q.active())
        return true;
    // The mode is written again whatever the answer, because the form may stay open and the
    // question may have ended the edit.
    const bool sai = registro::confirmaSaida(q, MD, true);
    MostraModo();
    return sai;
}

// Leaves the shared query open on one process, or open without rows when the code is 0 or less.
// The empty form relies on keys not being negative; it still has the table's columns, so a new
// process can be inserted into it.
void AbreServ(int codigo)
{
    db::Query& q = serv();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_Servico"_s,
                        codigo > 0 ? u"where Sv_Codigo = :pp1"_s : u"where Sv_Codigo < 0"_s};
    // The parameter exists only in the text with :pp1, so it is bound under the same condition.
    if (codigo > 0)
        q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
}

void MostraReserva(QWidget* owner, const QString& tipo, const QString& titulo, const QString& expImp,
                   const QString& tituloServ)
{
    // The form lives until the end of this function, and its destructor closes the process query.
    TF_Reserva f(owner);
    f.setWindowTitle(titulo);
    // An empty kind keeps the design text, which the handlers treat as unknown. These values have
    // to be set before the form is shown, since FormShow already reads them.
    if (!tipo.isEmpty())
        f.EditServ->setText(tipo);
    f.EditExpImp->setText(expImp);
    f.GB_Serv->setTitle(tituloServ.isEmpty() ? titulo : tituloServ);
    ui::showModal(f);
}

void AbreReserva(QWidget* owner, int codigo, const QString& tipo, const QString& titulo)
{
    // The row is loaded before the form is built, because FormShow counts documents, goods and
    // invoices by its code.
    AbreServ(codigo);
    MostraReserva(owner, tipo, titulo);
    serv().close();
}

// Gives the word for a kind, or an empty string for an unknown one. It is not the stored text in
// every case: "truck" gives "Trucking" here, while a new process stores "Truck".
QString PalavraTipoProcesso(const QString& tipo)
{
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s);
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    if (tipo == u"truck"_s)
        return u"Trucking"_s;
    return {};
}

// Repeats the conditions of eventFilter, so a call without an edit or without a link does nothing.
// Moving the focus to the panel takes the user out of the list.
void TF_Reserva::ListaIntegracaoEnter()
{
    db::Query& q = serv();
    if (!q.active() || q.state() == db::DsState::Browse || q.fieldByName(u"Sv_IntegraCod"_s).asInteger() <= 0)
        return;
    Informa(Tr(u"Já Existe"_s) + u" "_s + Tr(u"Integração"_s));
    Panel1->setFocus();
}

void TF_Reserva::SB_RefClick()
{
    Panel1->setFocus();
    if (!ConfereEditando())
        return;
    db::Query& q = serv();
    // A link is not overwritten: the old one has to be removed with SB_DelRef first, which also
    // prepares its entry for the history.
    if (!q.fieldByName(u"Sv_IntegraRef"_s).asString().isEmpty()) {
        Informa(Tr(u"Já Existe"_s) + u" "_s + Tr(u"Integração"_s));
        return;
    }
    const QString modal = q.fieldByName(u"Sv_IntegraModal"_s).asString();
    const QString area = q.fieldByName(u"Sv_IntegraArea"_s).asString();
    if (modal.isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Modal"_s));
        return;
    }
    if (area.isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Área"_s));
        return;
    }
    // Only the first letters decide, whatever the language of the lists.
    const QChar m = modal.at(0).toUpper();
    // Taking the first character needs a text that is not empty, which the two checks above make
    // sure of.
    const QChar a = area.at(0).toUpper();
    const QString tipo = EditServ->text();
    // "Marítimo" with "Exportação" leads to the bookings, with "Importação" to the sea-import
    // houses, and "Aéreo" with either one to the air houses.
    if (m == u'M' && a == u'E') {
        openScreen(u"TF_Ref_ResPre"_s,
                   {{u"L_Obs"_s, Tr(u"Origem"_s) + u" "_s + Tr(u"Processo"_s) + u" = "_s + Tr(u"Origem"_s) + u" "_s
                                      + Tr(u"Reserva"_s)},
                    {u"Ed_Pai"_s, tipo}},
                   this);
    } else if (m == u'M' && a == u'I') {
        openScreen(u"TF_Ref_HouPre"_s, {{u"Ed_Pai"_s, tipo}}, this);
    } else if (m == u'M' && a != u'N') {
        // No picker for this direction.
    } else if (m == u'A' && a != u'N') {
        ScreenParams p{{u"EdPar"_s, u"serv"_s}, {u"Ed_Pai"_s, tipo}};
        // The air picker serves both directions and is told which one; an area with another
        // initial leaves the parameter out.
        if (a == u'E' || a == u'I')
            p.push_back({u"Ed_ExIm"_s, a == u'E' ? u"EXP"_s : u"IMP"_s});
        openScreen(u"TF_Ref_AirPre"_s, p, this);
    } else if (m == u'R' && a == u'N') {
        Informa(Tr(u"Em Desenvolvimento"_s));
    } else {
        // Reached by pairs the branches above leave out, such as "Marítimo" with "Nacional" or
        // "Rodoviário" with "Exportação".
        Informa(Tr(u"Opção Inválida"_s) + u"\r\r"_s + Tr(u"Área"_s) + u"/"_s + Tr(u"Modal"_s));
    }
    MostraModo();
    MostraUltimaAlteracao();
}

void TF_Reserva::SB_DelRefClick()
{
    Panel1->setFocus();
    if (!ConfereEditando())
        return;
    // The question shows the reference with its area and mode, so the user can see which link is
    // about to go.
    const QString pergunta = textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?") + u"\r\rRef:  "_s
                             + serv().fieldByName(u"Sv_IntegraRef"_s).asString() + u"  "_s + DBCB_Area->currentText()
                             + u"/"_s + DBCB_Modal->currentText();
    // Only an explicit yes goes on; closing the question leaves the link in place.
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return;
    CancelaIntegracao();
}

void TF_Reserva::CancelaIntegracao()
{
    db::Query& q = serv();
    // The history lines need the reference, so they are built before it is cleared. They wait in
    // this member: the post writes them to the history, and DBNavigator1Click empties it after a
    // post or a cancel.
    integracaoCancelada_ = irma::LinhasCancelamento(q.fieldByName(u"Sv_IntegraRef"_s).asString(),
                                                    DBCB_Area->currentText() + u"/"_s + DBCB_Modal->currentText());
    // Area and mode are kept, so the user can link another process at once. With the code gone,
    // eventFilter no longer blocks the two lists.
    q.fieldByName(u"Sv_IntegraCod"_s).clear();
    q.fieldByName(u"Sv_IntegraRef"_s).clear();
}
