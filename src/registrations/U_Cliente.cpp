/*
 * Defines the client registration as a description plus a set of overrides on the shared
 * TF_Cadastro screen. RegistroCliente supplies table, searches, orders, rights and duplicate rules
 * as data; the constructor hands it to the base class and builds the form over it. Button actions
 * and field exits then reach the overrides here, which stop an action by returning false or by
 * throwing. The screen works on queries owned by the session, not by itself: the client row, a
 * second query for the notes, and a general search query. AbreCliente relies on that sharing: it
 * loads one client into the common query before it creates the screen.
 */
#include "registrations/U_Cliente.h"

#include "company/U_EndFuncoes.h"
#include "data/U_DM_Geral.h"
#include "history/History.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <array>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;
using ui::DBNavigator;

namespace {

// A lookup of the generic kind for a search mode: the code and the name the
// mode keeps.
std::function<bool(QWidget*, QString&, QString&)> consultaDoModo(const char* tipo, QString titulo, bool traduz)
{
    // The text is turned into a QString that the returned function holds by value along with the
    // title, since that function is stored in a search mode and runs long after this call has
    // ended.
    const QString kind = QString::fromUtf8(tipo);
    return [kind, titulo, traduz](QWidget* owner, QString& codigo, QString& nome) {
        // codigo and nome are written only inside the callback, so when ChamaPre does not call it
        // they keep what the caller had in them.
        return ChamaPre(owner, traduz ? Tr(titulo) : titulo, kind, [&](db::Query& q) {
            codigo = q.fieldByName(ColunaCodigoChama(kind)).asString();
            nome = q.fieldByName(ColunaNomeChama(kind)).asString();
        });
    };
}

// This system's rows that hold a client's code: another client naming it
// as customs broker, and the parties of a process.
std::vector<cadastro::Dependente> dependentesCliente()
{
    QStringList processo;
    // Each column becomes one test on the same parameter, and the join gives "where Sv_ClienteCod
    // = :ppA or Sv_DespCod = :ppA or ...". A new column of S_Servico that holds a client's code
    // has to be added to this list, or its rows will not be counted.
    for (const char* c : {"Sv_ClienteCod", "Sv_DespCod", "Sv_CliFaturaCod", "Sv_ExportaCod", "Sv_ImportaCod",
                          "Sv_RemeteCod", "Sv_UsuDepCod"})
        processo << QString::fromUtf8(c) + u" = :ppA"_s;
    // The test Cl_Codigo <> :ppA leaves the client's own row out of the count, so a client
    // registered as its own broker is not held back by itself.
    return {
        cadastro::contaPorCodigo("Cliente", "Cl_Despachante = :ppA and Cl_Codigo <> :ppA", "Existem Registros para"),
        cadastro::Dependente{{u"SELECT COUNT(1)cont from S_Servico"_s, u"where "_s + processo.join(u" or "_s)},
                             u"ppA"_s,
                             {u"Existem Registros para"_s}},
    };
}

// The comparison is exact and case-sensitive: "BRASIL" and "BRAZIL" match, "Brasil" does not.
// ConfereCNPJCliente skips its test for a country that fails here.
bool brasileiro(const QString& pais)
{
    return pais == QLatin1String("BRASIL") || pais == QLatin1String("BRAZIL");
}

} // namespace

QStringList TiposCliente()
{
    // These texts are stored in Cl_Tipo as they stand. "PESSOA FISICA" is also compared literally
    // in AtualizaMemoCliente and ConfereCNPJCliente, so respelling it only here would make private
    // persons be tested and labelled as companies.
    return {QString(),         u"BROKER"_s,          u"BUDGET"_s,        u"CLIENTE"_s,       u"CO-PARTNER"_s,
            u"COLOADER"_s,     u"CONSIGNATARIO"_s,   u"CONSIGNATÁRIO"_s, u"CONSIGNEE"_s,     u"DEAD"_s,
            u"DESPACHANTE"_s,  u"DIRETO"_s,          u"EXPO DOCUMENTOS"_s, u"F. FORWARDER"_s, u"MISSING"_s,
            u"NOTIFY"_s,       u"NVOCC"_s,           u"PESSOA FISICA"_s, u"PROSPECCAO"_s,    u"SHIPPER"_s,
            u"STAND BY"_s,     u"TARGET"_s,          u"TRANSPORTADORA"_s, u"WORKING"_s};
}

cadastro::Registro RegistroCliente()
{
    // The description keeps pointers into the session's data module, so two screens built from it
    // work on the same query and the same mode, not on copies.
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyCliente;
    r.fonte = &dm.DS_Cliente;
    r.modo = &dm.ModoCliente;
    r.tabela = u"Cliente"_s;
    r.chave = u"Cl_Codigo"_s;
    r.selecao = {u"SELECT * from Cliente"_s};
    r.campoNome = u"Cl_Fanta"_s;
    r.controleNome = u"DBE_Fanta"_s;
    r.usuario = u"Cl_Usuario"_s;
    r.data = u"Cl_UsuData"_s;
    r.hora = u"Cl_UsuTime"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // The fourteen modes; the list locates by the chosen order, whatever the mode.
    auto typed = [](const char* item, const char* coluna) {
        // For a typed mode only the column changes: typed("Estado", "Cl_Est") yields "where Cl_Est
        // Like :ppEd", marked as a prefix search and with no lookup function.
        return ColunaPesquisa{QString::fromUtf8(item), Valor::Prefixo,
                              u"where "_s + QString::fromUtf8(coluna) + u" Like :ppEd"_s, QString(), {}};
    };
    // A picked mode compares a code for equality: picked("País", "Cl_Pais", pais) yields "where
    // Cl_Pais = :ppEd". The lookup is taken by value and then moved, which lets one lookup such as
    // vendedor serve both the export and the import mode.
    auto picked = [](const char* item, const char* coluna, std::function<bool(QWidget*, QString&, QString&)> f) {
        return ColunaPesquisa{QString::fromUtf8(item), Valor::Codigo,
                              u"where "_s + QString::fromUtf8(coluna) + u" = :ppEd"_s, QString(), std::move(f)};
    };
    auto cidade = consultaDoModo("cidade", u"Cidade"_s, true);
    auto pais = consultaDoModo("pais", u"País"_s, true);
    auto vendedor = consultaDoModo("vendedor", u"Vendedor"_s, true);
    auto customer = consultaDoModo("senha", u"Customer"_s, false);
    // The modes are told apart by the texts shown to the user, and some carry a number as part of
    // that text. The picked ones need a column that stores the lookup's code, which is why the
    // city mode uses Cl_CodCidade and not the name in Cl_Cid.
    r.pesquisa = {
        typed("Fantasia", "Cl_Fanta"),
        typed("Razão Social", "Cl_Nome"),
        picked("2 - Cidade", "Cl_CodCidade", cidade),
        typed("Estado", "Cl_Est"),
        typed("4 - Bairro", "Cl_Bairro"),
        typed("Tipo", "Cl_Tipo"),
        picked("País", "Cl_Pais", pais),
        typed("Código de Área", "Cl_CodArea"),
        typed("8 - CNPJ", "Cl_CGC"),
        picked("9 - Vendedor Expo", "Cl_VendExpo", vendedor),
        picked("10 - Vendedor Impo", "Cl_VendImpo", vendedor),
        picked("Customer Expo", "Cl_CustExpCod", customer),
        picked("Customer Impo", "Cl_CustImpCod", customer),
        ColunaPesquisa{u"Inativos"_s, Valor::Verdade, u"where Cl_Inativo = :ppEd"_s, QString(), {}},
    };
    // The third text of each order is the key that r.localiza maps to a column: "razao" sorts by
    // Cl_Nome here and locates by Cl_Nome there. A new order needs an entry in both lists, with
    // the same key and column.
    r.ordens = {{u"Fantasia"_s, u"Order by Cl_Fanta"_s, u"fanta"_s}, {u"Razão"_s, u"Order by Cl_Nome"_s, u"razao"_s},
                {u"Cidade"_s, u"Order by Cl_Cid"_s, u"cid"_s}};
    r.contagem = cadastro::Contagem::AteTres;
    r.separadorPesquisa = u": "_s;
    r.separadorOrdem = u" "_s;
    r.incluirInsere = false; // the user starts the new row with the navigator's Insert
    r.desistirFechaConsulta = false;

    const QString dia = u"dd/MM/yyyy"_s;
    r.lista = {{u"Cl_Fanta"_s, u"Fantasia"_s, 200},        {u"Cl_Cid"_s, u"Cidade"_s, 120},
               {u"Cl_Retorno"_s, u"Follow-up"_s, 80, true, dia}, {u"Cl_UltVisita"_s, u"Ult Contato"_s, 80, true, dia},
               {u"Cl_Bairro"_s, u"Bairro"_s, 120},         {u"Cl_Tipo"_s, u"Tipo"_s, 100},
               {u"Cl_Nome"_s, u"Razão Social"_s, 250}};
    r.localiza = {{u"fanta"_s, u"Cl_Fanta"_s}, {u"razao"_s, u"Cl_Nome"_s}, {u"cid"_s, u"Cl_Cid"_s}};
    // Rights 25 and 26 are written again as literals in AntesDaAcao, so a change of either number
    // has to be made in both places.
    r.direitos.incluir = u"25"_s;
    r.direitos.editar = u"26"_s;
    r.direitos.excluir = u"27"_s;
    r.direitos.excel = QString();

    // The edit form.
    r.duplicidades = {
        cadastro::Duplicidade{u"Cl_Fanta"_s, u"DBE_Fanta"_s, {u"Este Nome já Existe."_s}},
        cadastro::Duplicidade{u"Cl_Nome"_s, u"DBE_Nome"_s, {u"Este Cliente (Razão Social) já Existe."_s},
                              cadastro::Momento::SaidaDoCampo, false},
    };
    // The same list guards deletion: ConfereExclusao reaches it through ConfereDependentes, after
    // its own tests on the sibling tables.
    r.dependentes = dependentesCliente();
    r.chaveHistorico = u"U_Cli_Edi"_s;
    r.historicoCliente = true;
    r.referenciaHistorico = u"Cl_Fanta"_s;
    r.valoresNovos = {{u"Cl_ChequeCaucao"_s, false},   {u"Cl_CneeRoutedEx"_s, false},
                      {u"Cl_CneeRoutedIm"_s, false},   {u"Cl_ShipperRoutedEx"_s, false},
                      {u"Cl_ShipperRoutedIm"_s, false}, {u"Cl_Inativo"_s, false}};
    r.tabelaEmail = u"Cliente"_s;
    r.emailExigeRegistro = true;
    r.separadorEmail = u":  "_s;
    r.cartaoUsuario = true;
    return r;
}

TF_Cliente::TF_Cliente(QWidget* owner) : TF_Cadastro(RegistroCliente(), owner)
{
    setObjectName(u"F_Cliente"_s);
    setWindowTitle(u"Cliente"_s);
    GroupBox1->setTitle(u"Alteração:"_s);
    SB_Agenda = AdicionaBotao("SB_Agenda", u"Agenda"_s, u"Cadastro Agenda"_s);
    SB_Email->setToolTip(u"Cadastrar mais e-mails"_s);

    DBE_Codigo = Campo("DBE_Codigo", "Cl_Codigo");
    DBE_Codigo->setReadOnly(true);
    DBE_Fanta = Campo("DBE_Fanta", "Cl_Fanta", ui::DBEdit::Upper);
    DBE_Nome = Campo("DBE_Nome", "Cl_Nome", ui::DBEdit::Upper);
    DBE_End = Campo("DBE_End", "Cl_End");
    DBE_Bairro = Campo("DBE_Bairro", "Cl_Bairro", ui::DBEdit::Upper);
    DBE_Cid = Campo("DBE_Cid", "Cl_Cid");
    // City, country, broker, customer and seller names are read-only because a lookup writes each
    // name together with its code. A name typed by hand would no longer agree with the code stored
    // beside it.
    DBE_Cid->setReadOnly(true);
    DBE_Est = Campo("DBE_Est", "Cl_Est", ui::DBEdit::Upper);
    DBE_Cep = Campo("DBE_Cep", "Cl_Cep");
    DBE_PaisNome = Campo("DBE_PaisNome", "Cl_PaisNome");
    DBE_PaisNome->setReadOnly(true);
    DBE_Inscricao = Campo("DBE_Inscricao", "Cl_Inscricao");
    DBE_InscrMuni = Campo("DBE_InscrMuni", "Cl_InscrMuni", ui::DBEdit::Upper);
    DBEditCNPJ = Campo("DBEditCNPJ", "Cl_Cgc");
    DBE_DespNome = Campo("DBE_DespNome", "Cl_DespNome");
    DBE_DespNome->setReadOnly(true);
    // The export and import contacts: the same six fields on each side.
    auto lado = [this](const char* lado, const char* custo, std::array<ui::DBEdit**, 6> e) {
        const QString l = QString::fromUtf8(lado);
        const QString c = QString::fromUtf8(custo);
        // With lado "Expo" and custo "Exp" this gives FoneExpo, FaxExpo, ContExpo, EmailExpo,
        // CustExpNome and VendExpoNome. Each is prefixed with DBE_ for the control and Cl_ for the
        // column. The order must match the pointer lists in the two calls below, since position
        // alone ties a name to its member.
        const QString colunas[6] = {u"Fone"_s + l, u"Fax"_s + l, u"Cont"_s + l, u"Email"_s + l,
                                    u"Cust"_s + c + u"Nome"_s, u"Vend"_s + l + u"Nome"_s};
        for (size_t k = 0; k < 6; ++k) {
            // Both byte arrays are named variables so that the pointers from constData stay valid
            // throughout the call to Campo.
            const QByteArray nome = (u"DBE_"_s + colunas[k]).toUtf8();
            const QByteArray campo = (u"Cl_"_s + colunas[k]).toUtf8();
            // Index 3 is the e-mail, the one field of the six kept in lower case.
            ui::DBEdit* d = Campo(nome.constData(), campo.constData(), k == 3 ? ui::DBEdit::Lower : ui::DBEdit::Normal);
            d->setReadOnly(k >= 4); // the customer and the seller come from their lookups
            *e[k] = d;
        }
    };
    lado("Expo", "Exp",
         {&DBE_FoneExpo, &DBE_FaxExpo, &DBE_ContExpo, &DBE_EmailExpo, &DBE_CustExpNome, &DBE_VendExpoNome});
    lado("Impo", "Imp",
         {&DBE_FoneImpo, &DBE_FaxImpo, &DBE_ContImpo, &DBE_EmailImpo, &DBE_CustImpNome, &DBE_VendImpoNome});
    DBE_UltVisita = Campo("DBE_UltVisita", "Cl_UltVisita");
    DBE_UltVisita->setReadOnly(true);
    DBE_UltVisita->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_Retorno = Campo("DBE_Retorno", "Cl_Retorno");
    DBE_Retorno->setReadOnly(true);
    DBE_Retorno->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_CodArea = Campo("DBE_CodArea", "Cl_CodArea");
    DBE_TruckPrazoExp = Campo("DBE_TruckPrazoExp", "Cl_TruckPrazoExp");
    DBE_TruckPrazoImp = Campo("DBE_TruckPrazoImp", "Cl_TruckPrazoImp");
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "Cl_Inativo");
    DBCB_Inativo->setToolTip(u"Campo editado pelo sistema Marítimo."_s);
    DBCB_Tipo = new ui::DBComboBox(Conteudo);
    DBCB_Tipo->setObjectName(u"DBCB_Tipo"_s);
    DBCB_Tipo->setDataSource(registro().fonte);
    DBCB_Tipo->setDataField(u"Cl_Tipo"_s);
    DBCB_Tipo->setEntries(TiposCliente());
    DBCB_Tipo->setMaxVisibleItems(11);
    DBRichEdit1 = new ui::DBRichEdit(Conteudo);
    DBRichEdit1->setObjectName(u"DBRichEdit1"_s);
    DBRichEdit1->setReadOnly(true);
    // The notes box is bound to the second query, not to the client row. It shows whatever
    // AtualizaMemoCliente last read, so a change of client that skipped that method would leave
    // the former client's notes on screen.
    DBRichEdit1->setDataSource(&session().cad1().DS_CliMe);
    DBRichEdit1->setDataField(u"Cl_Memo"_s);
    DBRichEdit1->installEventFilter(this);
    DBE_Retorno->installEventFilter(this);

    auto botao = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), Conteudo);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        return b;
    };
    auto ferramenta = [this](const char* name, const char* text, const QString& hint) {
        auto* b = new QToolButton(Conteudo);
        b->setObjectName(QString::fromUtf8(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(hint);
        return b;
    };
    SB_Cidade = botao("SB_Cidade", "Cidade");
    SB_CadCid = ferramenta("SB_CadCid", "+", QString());
    SB_PaisInc = botao("SB_PaisInc", "País");
    SB_CadPais = ferramenta("SB_CadPais", "+", u"Cadastrar novo País."_s);
    SB_Despachante = botao("SB_Despachante", "Despachante");
    SB_CancDesp = ferramenta("SB_CancDesp", "X", QString());
    SB_CustExpo = botao("SB_CustExpo", "Customer");
    SB_VendExpo = botao("SB_VendExpo", "Vendedor");
    SB_CustImpo = botao("SB_CustImpo", "Customer");
    SB_VendImpo = botao("SB_VendImpo", "Vendedor");
    L_Bairro = new QLabel(u"Bairro"_s, Conteudo);
    L_Bairro->setObjectName(u"L_Bairro"_s);
    // The label starts without text because its caption depends on the client's type;
    // AtualizaMemoCliente sets it.
    L_CNPJ = new QLabel(Conteudo);
    L_CNPJ->setObjectName(u"L_CNPJ"_s);

    // The record in rows of label (or button) and field, in two columns so it
    // fits a laptop's screen: the registration on the left, the follow-up
    // fields and the contacts in two groups on the right.
    auto* corpo = new QVBoxLayout(Conteudo);
    auto* lados = new QHBoxLayout;
    corpo->addLayout(lados);
    QGridLayout* grades[2] = {new QGridLayout, new QGridLayout};
    // Next free row of each column. poe advances it through a reference, and the code after the
    // fields uses it again to place the contact groups and the stretch.
    int linhas[2] = {0, 0};
    // Puts a label or button in grid column 0 and the field in column 1, then moves to the next
    // row. A null rotulo leaves column 0 empty, as for the INATIVO box, which carries its own
    // text.
    auto poe = [&](int coluna, QWidget* rotulo, QWidget* campo, QWidget* extra = nullptr) {
        int& linha = linhas[coluna];
        QGridLayout* grade = grades[coluna];
        if (rotulo)
            grade->addWidget(rotulo, linha, 0);
        if (extra) {
            // Field and extra button share one grid cell through a small container without
            // margins, so the field still lines up with the others. The stretch of 1 gives the
            // spare width to the field and leaves the button at its own size.
            auto* w = new QWidget(Conteudo);
            auto* l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            campo->setParent(w);
            extra->setParent(w);
            l->addWidget(campo, 1);
            l->addWidget(extra);
            grade->addWidget(w, linha++, 1);
        } else {
            grade->addWidget(campo, linha++, 1);
        }
    };
    auto rotulo = [this](const char* t) { return new QLabel(QString::fromUtf8(t), Conteudo); };
    poe(0, rotulo("Cód. Interno"), DBE_Codigo);
    poe(0, rotulo("Fantasia"), DBE_Fanta);
    poe(0, rotulo("Razão"), DBE_Nome);
    poe(0, rotulo("Endereço"), DBE_End);
    poe(0, L_Bairro, DBE_Bairro);
    poe(0, SB_Cidade, DBE_Cid, SB_CadCid);
    poe(0, rotulo("Estado"), DBE_Est);
    poe(0, rotulo("Cep"), DBE_Cep);
    poe(0, SB_PaisInc, DBE_PaisNome, SB_CadPais);
    poe(0, rotulo("Tipo"), DBCB_Tipo);
    poe(0, rotulo("I. Estad"), DBE_Inscricao);
    poe(0, rotulo("I. Munic"), DBE_InscrMuni);
    poe(0, L_CNPJ, DBEditCNPJ);
    poe(0, SB_Despachante, DBE_DespNome, SB_CancDesp);
    auto contatos = [&](const char* titulo, ui::DBEdit* fone, ui::DBEdit* fax, ui::DBEdit* cont, ui::DBEdit* mail,
                        QPushButton* cust, ui::DBEdit* custNome, QPushButton* vend, ui::DBEdit* vendNome) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), Conteudo);
        auto* gl = new QGridLayout(g);
        int n = 0;
        // n runs on through both loops: the four plain fields take rows 0 to 3, then the customer
        // and seller rows, where a lookup button stands in place of the label, take 4 and 5.
        for (auto [t, e] : std::initializer_list<std::pair<const char*, QWidget*>>{
                 {"Fone:", fone}, {"Fax:", fax}, {"Contato:", cont}, {"e-mail:", mail}}) {
            e->setParent(g);
            gl->addWidget(new QLabel(QString::fromUtf8(t), g), n, 0);
            gl->addWidget(e, n++, 1);
        }
        for (auto [b, e] : std::initializer_list<std::pair<QWidget*, QWidget*>>{{cust, custNome}, {vend, vendNome}}) {
            b->setParent(g);
            e->setParent(g);
            gl->addWidget(b, n, 0);
            gl->addWidget(e, n++, 1);
        }
        return g;
    };
    poe(1, rotulo("Ult Contato"), DBE_UltVisita);
    poe(1, rotulo("Follow-up"), DBE_Retorno);
    poe(1, rotulo("Cód. Área"), DBE_CodArea);
    poe(1, rotulo("Expo"), DBE_TruckPrazoExp);
    poe(1, rotulo("Impo"), DBE_TruckPrazoImp);
    poe(1, nullptr, DBCB_Inativo);
    auto* grupoExpo = contatos("Exportação:", DBE_FoneExpo, DBE_FaxExpo, DBE_ContExpo, DBE_EmailExpo, SB_CustExpo,
                               DBE_CustExpNome, SB_VendExpo, DBE_VendExpoNome);
    auto* grupoImpo = contatos("Importação:", DBE_FoneImpo, DBE_FaxImpo, DBE_ContImpo, DBE_EmailImpo, SB_CustImpo,
                               DBE_CustImpNome, SB_VendImpo, DBE_VendImpoNome);
    auto* grupos = new QWidget(Conteudo);
    auto* gl = new QHBoxLayout(grupos);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(grupoExpo);
    gl->addWidget(grupoImpo);
    // The groups take one row and span both grid columns, since they bring their own labels. The
    // counter still advances, so the stretch below falls on the row after them.
    grades[1]->addWidget(grupos, linhas[1]++, 0, 1, 2);
    for (int c = 0; c < 2; ++c) {
        grades[c]->setColumnStretch(1, 1);
        // linhas[c] is now the first unused row. Stretching it collects the spare height at the
        // bottom, so the shorter column keeps its rows together at the top.
        grades[c]->setRowStretch(linhas[c], 1);
        lados->addLayout(grades[c], 1);
    }
    corpo->addWidget(DBRichEdit1);

    // Handlers run through ui::guard and not directly, because an exception must not leave a slot
    // and pass into Qt's event loop.
    auto liga = [this](QAbstractButton* b, void (TF_Cliente::*acao)()) {
        connect(b, &QAbstractButton::clicked, this, ui::guard([this, acao] { (this->*acao)(); }));
    };
    liga(SB_Despachante, &TF_Cliente::SB_DespachanteClick);
    liga(SB_CancDesp, &TF_Cliente::SB_CancDespClick);
    liga(SB_PaisInc, &TF_Cliente::SB_PaisIncClick);
    liga(SB_Cidade, &TF_Cliente::SB_CidadeClick);
    liga(SB_CustExpo, &TF_Cliente::SB_CustExpoClick);
    liga(SB_CustImpo, &TF_Cliente::SB_CustImpoClick);
    liga(SB_VendExpo, &TF_Cliente::SB_VendExpoClick);
    liga(SB_VendImpo, &TF_Cliente::SB_VendImpoClick);
    liga(SB_CadCid, &TF_Cliente::SB_CadCidClick);
    liga(SB_CadPais, &TF_Cliente::SB_CadPaisClick);
    liga(SB_Agenda, &TF_Cliente::SB_AgendaClick);
    // The tax number is tested when its field is left.
    DBEditCNPJ->installEventFilter(this);
    resize(760, 860);
    // Called last, once the fields, the buttons, the layout and the connections exist.
    pronto();
}

TF_Cliente::~TF_Cliente()
{
    // An exception that leaves a destructor ends the program, hence the guard. The two queries
    // belong to the session and outlive the screen, so they are closed here and not destroyed.
    ui::runGuarded([] {
        session().geral().qyBusca.close();
        session().cad1().qyCliMe.close();
    });
}

void TF_Cliente::showEvent(QShowEvent* event)
{
    // Captions of the installation and of translated pieces, set when shown.
    const TF_Constantes& c = session().constantes();
    SB_Cidade->setText(Tr(c.EdLocCidade));
    L_Bairro->setText(Tr(c.EdLocBairro));
    // Reads the button's caption, so it has to follow the setText above. The texts are built whole
    // on each show, which means that showing the window again does not pile them up.
    SB_CadCid->setToolTip(Tr(u"Cadastrar Nova"_s) + u" "_s + SB_Cidade->text());
    SB_CancDesp->setToolTip(Tr(u"Deletar"_s) + u" "_s + Tr(u"Despachante"_s));
    SB_Despachante->setToolTip(Tr(u"Escolher"_s) + u" "_s + Tr(u"Despachante"_s));
    TF_Cadastro::showEvent(event);
    MostraModo();
    Panel1->setFocus();
}

bool TF_Cliente::eventFilter(QObject* watched, QEvent* event)
{
    // Notes, follow-up and last contact belong to the notes screen.
    const bool notas = watched == DBRichEdit1 && event->type() == QEvent::FocusIn;
    // While only browsing, key presses in the follow-up field pass through; the message comes once
    // the record is being inserted or edited.
    const bool retorno = watched == DBE_Retorno && event->type() == QEvent::KeyPress && !Navegando();
    if (notas || retorno) {
        // notas is captured by value and decides whether the focus moves away. Without that move
        // the cursor would stay in the notes box after the message.
        ui::runGuarded([this, notas] {
            MD.execute(Tr(u"Usar a Agenda do Cliente."_s), ui::mkInformation, PegaIdioma());
            if (notas)
                Panel1->setFocus();
        });
        // Returning true swallows the key press, so it never reaches the field. The focus event of
        // the notes box is not swallowed and goes on to the base class.
        if (retorno)
            return true;
    }
    return TF_Cadastro::eventFilter(watched, event);
}

void TF_Cliente::AtualizaMemoCliente()
{
    // The notes are read again by the current client's code each time, with the query closed first
    // so that the new text and parameter take effect. AtualizaRegistro calls this, as do the
    // country and city lookups and the return from the notes screen.
    db::Query& me = session().cad1().qyCliMe;
    me.close();
    me.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Memo, Cl_Retorno,"_s, u"Cl_UltVisita, Cl_Obs1, Cl_Obs2 from Cliente"_s,
                         u"where Cl_Codigo = :ppCod"_s};
    me.paramByName(u"ppCod"_s).setAsInteger(CodigoAtual());
    me.open(); // the notes box follows it
    db::Query& q = consulta();
    // The active test comes first, so no field is read from a closed query. The caption chosen
    // here is also the one that opens the duplicate message in ConfereCNPJDuplicado.
    const bool fisica = q.active() && q.fieldByName(u"Cl_Tipo"_s).asString() == QLatin1String("PESSOA FISICA");
    L_CNPJ->setText(fisica ? u"C.P.F."_s : session().constantes().EdLoc_CNPJ);
}

void TF_Cliente::AntesDaAcao(DBNavigator::Button button)
{
    // The client's own rights come first, then the family's state tests.
    auto para = [this] {
        // This method returns nothing, so throwing is the way to keep the base class from carrying
        // out the button's action. The focus is moved before the throw because nothing after it
        // runs.
        Panel1->setFocus();
        throw db::SilentAbort();
    };
    switch (button) {
    case DBNavigator::nbInsert:
        if (!TemNivel(u"25"_s))
            para();
        break;
    case DBNavigator::nbEdit:
        if (!TemNivel(u"26"_s))
            para();
        // Both names empty is taken as no record to edit. One filled name is enough to go on, so a
        // client with a blank field can still be opened and completed.
        if (DBE_Fanta->text().isEmpty() && DBE_Nome->text().isEmpty())
            Recusa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        break;
    default:
        break;
    }
}

bool TF_Cliente::ConfereGravacao()
{
    if (!ConfereObrigatorios({{u"Cl_Fanta"_s, u"Fantasia"_s, u"DBE_Fanta"_s},
                              {u"Cl_Nome"_s, u"Razão Social"_s, u"DBE_Nome"_s}}))
        return false;
    // A country code of 0 refuses the save. The test stands before the tax number because
    // ConfereCNPJCliente decides by the country's name whether there is anything to check.
    if (consulta().fieldByName(u"Cl_Pais"_s).asInteger() == 0) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"País"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    return ConfereCNPJCliente();
}

void TF_Cliente::DepoisDaAcao(DBNavigator::Button button)
{
    Panel1->setFocus();
    // The query's state is tested, not the button, so the default branch is filled in after any
    // action that leaves the record in insertion.
    if (consulta().state() == db::DsState::Insert)
        PreencheFilialDireto();
    if (button == DBNavigator::nbPost)
        EnviaIntegracao(u"cliente_cad"_s);
}

void TF_Cliente::PreencheFilialDireto()
{
    // The branch row that stands for every branch.
    db::Query& busca = session().geral().qyBusca;
    // qyBusca is shared across the session, so it is closed before its text is replaced, in case
    // another user of it left it open.
    busca.close();
    busca.SQL = QStringList{u"SELECT Po_Codigo, Po_Nome from Portos"_s, u"where Po_Nome = :pp1"_s};
    busca.paramByName(u"pp1"_s).setAsString(u"DIRETO"_s);
    busca.open();
    // Closes the shared query on every way out, including the early return below and an exception
    // while the fields are being set.
    const db::CloseOnExit fecha(busca);
    // Without a row named "DIRETO", or with a code of 0 or less, the client's branch fields stay
    // untouched and the insertion goes on.
    if (busca.isEmpty() || busca.fieldByName(u"Po_Codigo"_s).asInteger() <= 0)
        return;
    db::Query& q = consulta();
    q.fieldByName(u"Cl_FilialCod"_s).setAsInteger(busca.fieldByName(u"Po_Codigo"_s).asInteger());
    q.fieldByName(u"Cl_FilialNome"_s).setAsString(busca.fieldByName(u"Po_Nome"_s).asString());
}

bool TF_Cliente::ConfereCNPJCliente()
{
    // The flag is cleared on entry, so a refusal from an earlier check does not outlive a number
    // that has since been corrected.
    recusa_.clear();
    db::Query& q = consulta();
    // Nothing is tested while browsing, with an empty number, or for a client outside Brazil.
    // These cases return true, which lets both the save and the exit of the field proceed.
    if (Navegando() || q.fieldByName(u"Cl_Cgc"_s).asString().isEmpty()
        || !brasileiro(q.fieldByName(u"Cl_PaisNome"_s).asString()))
        return true;
    // A private person's number is a CPF: tested as a CNPJ every valid CPF
    // would be refused and cleared.
    const bool cpf = q.fieldByName(u"Cl_Tipo"_s).asString() == QLatin1String("PESSOA FISICA");
    const bool ok = cadastro::ValidaDocumento(q, u"Cl_Cgc"_s, cpf,
                                              cpf ? u"C.P.F. - INVÁLIDO"_s : u"C.N.P.J. - INVÁLIDO"_s, MD);
    if (!ok)
        recusa_ = u"erro"_s;
    return ok;
}

void TF_Cliente::ConfereCNPJDuplicado()
{
    db::Query& q = consulta();
    const db::DsState estado = q.state();
    const QString cgc = q.fieldByName(u"Cl_Cgc"_s).asString();
    if (cgc.isEmpty())
        return;
    // In editing, only a number the user has typed over is searched. In insertion the modified
    // flag is not consulted, so each exit with a number in the field searches again. In other
    // states there is nothing to do.
    if (estado == db::DsState::Edit) {
        if (!DBEditCNPJ->isModified())
            return;
        // Resetting the flag keeps the message from coming back when the user passes through the
        // field again without typing.
        DBEditCNPJ->setModified(false);
    } else if (estado != db::DsState::Insert) {
        return;
    }
    // A local query on the session's connection is used here, which leaves the shared qyBusca
    // free.
    db::Query busca(&session().connection());
    busca.SQL = QStringList{u"SELECT Cl_Codigo, Cl_CGC, Cl_Fanta from Cliente"_s, u"where Cl_CGC = :ppCGC"_s,
                            u"and Cl_Codigo <> :ppCod"_s};
    busca.paramByName(u"ppCGC"_s).setAsString(cgc);
    busca.paramByName(u"ppCod"_s).setAsInteger(CodigoAtual());
    busca.open();
    if (!busca.isEmpty() && busca.fieldByName(u"Cl_Codigo"_s).asInteger() > 0) {
        // The outcome depends on both countries. Outside a Bolivian installation, a Colombian
        // client only gets a warning and keeps the number, while a client of another country has
        // it cleared. In a Bolivian installation only a client from "BOLIVIA" is told and cleared;
        // for others ultima stays empty and nothing is shown. The installation's name is compared
        // as "Bolivia", the client's in capitals.
        const bool bolivia = session().constantes().EdLocPais == QLatin1String("Bolivia");
        const QString pais = q.fieldByName(u"Cl_PaisNome"_s).asString();
        QString ultima;
        bool limpa = false;
        if (!bolivia && (pais == u"COLÔMBIA"_s || pais == QLatin1String("COLOMBIA"))) {
            ultima = Tr(u"Atenção"_s) + u" - "_s + Tr(u"Duplicidade"_s);
        } else if (!bolivia || pais == QLatin1String("BOLIVIA")) {
            ultima = Tr(u"Operação será Cancelada."_s);
            limpa = true;
        }
        if (!ultima.isEmpty())
            MD.execute(L_CNPJ->text() + u" [ "_s + busca.fieldByName(u"Cl_CGC"_s).asString() + u" ] "_s
                           + Tr(u"já existe"_s) + u"\r\r"_s + Tr(u"Cliente"_s) + u": "_s
                           + busca.fieldByName(u"Cl_Fanta"_s).asString() + u"  ("_s
                           + busca.fieldByName(u"Cl_Codigo"_s).asString() + u")"_s + u"\r\r"_s + ultima,
                       ui::mkInformation, PegaIdioma());
        if (limpa)
            q.fieldByName(u"Cl_Cgc"_s).setAsString(QString());
    }
    // The focus goes on where the user sent it (Tab, Shift+Tab, a click).
    MostraModo();
}

void TF_Cliente::SaidaDoCampo(const QString& controle)
{
    TF_Cadastro::SaidaDoCampo(controle);
    if (controle != QLatin1String("DBEditCNPJ") || Navegando())
        return;
    // Validity comes before duplication: an invalid number takes the focus back and ends here, so
    // the search for another client runs only on a number that was accepted or did not need
    // testing.
    if (!ConfereCNPJCliente()) {
        DBEditCNPJ->setFocus();
        return;
    }
    ConfereCNPJDuplicado();
}

void TF_Cliente::SB_DespachanteClick()
{
    if (!consulta().active() || !ConfereAlterando())
        return;
    db::Query& q = consulta();
    ChamaClientePre(this, Tr(u"Despachante"_s), [&](db::Query& escolhido) {
        // Code and name are taken from the same chosen row. The code is what the broker's own
        // deletion test counts, the name is what the form displays.
        q.fieldByName(u"Cl_Despachante"_s).setAsInteger(escolhido.fieldByName(u"Cl_Codigo"_s).asInteger());
        q.fieldByName(u"Cl_DespNome"_s).setAsString(escolhido.fieldByName(u"Cl_Fanta"_s).asString());
    });
}

void TF_Cliente::SB_CancDespClick()
{
    if (!ConfereAlterando())
        return;
    consulta().fieldByName(u"Cl_DespNome"_s).setAsString(QString());
    // The code becomes null, not 0. In SQL a null never equals a parameter, so this row stops
    // counting against the deletion of the former broker.
    consulta().fieldByName(u"Cl_Despachante"_s).setValue(QVariant());
}

void TF_Cliente::SB_PaisIncClick()
{
    // Each pair names the client's field first and the lookup's column second. The code must be
    // among them, since ConfereGravacao tests Cl_Pais and not the name.
    if (EscolheNaConsulta(u"pais"_s, u"País"_s, {{u"Cl_Pais"_s, u"Codigo"_s}, {u"Cl_PaisNome"_s, u"Pais"_s}}))
        AtualizaMemoCliente();
}

void TF_Cliente::SB_CidadeClick()
{
    // The city's name goes into two fields: Cl_Cid is the one the form shows and the list sorts
    // by, and Cl_Cidade gets the same text. Cl_CodCidade takes the code that the city search
    // compares.
    if (EscolheNaConsulta(u"cidade"_s, u"Cidade"_s,
                {{u"Cl_Cidade"_s, u"Ci_Nome"_s}, {u"Cl_Cid"_s, u"Ci_Nome"_s}, {u"Cl_CodCidade"_s, u"Ci_Codigo"_s}}))
        AtualizaMemoCliente();
}

void TF_Cliente::SB_CustExpoClick()
{
    EscolheNaConsulta(u"senha"_s, u"Customer "_s + Tr(u"Exportação"_s),
            {{u"Cl_CustExpCod"_s, u"Sen_Codigo"_s}, {u"Cl_CustExpNome"_s, u"Sen_Nome"_s}}, false);
}

void TF_Cliente::SB_CustImpoClick()
{
    EscolheNaConsulta(u"senha"_s, u"Customer "_s + Tr(u"Importação"_s),
            {{u"Cl_CustImpCod"_s, u"Sen_Codigo"_s}, {u"Cl_CustImpNome"_s, u"Sen_Nome"_s}}, false);
}

void TF_Cliente::SB_VendExpoClick()
{
    // Cl_VendExpo holds the seller's code despite its plain name; the search by export seller
    // compares this column with the code picked in the same lookup.
    EscolheNaConsulta(u"vendedor"_s, Tr(u"Vendedor"_s) + u" "_s + Tr(u"Exportação"_s),
            {{u"Cl_VendExpo"_s, u"Ve_Codigo"_s}, {u"Cl_VendExpoNome"_s, u"Ve_Fantasia"_s}}, false);
}

void TF_Cliente::SB_VendImpoClick()
{
    EscolheNaConsulta(u"vendedor"_s, Tr(u"Vendedor"_s) + u" "_s + Tr(u"Importação"_s),
            {{u"Cl_VendImpo"_s, u"Ve_Codigo"_s}, {u"Cl_VendImpoNome"_s, u"Ve_Fantasia"_s}}, false);
}

void TF_Cliente::SB_CadCidClick()
{
    openScreen(u"TF_CidadePre"_s, {}, this);
}

void TF_Cliente::SB_CadPaisClick()
{
    openScreen(u"TF_PaisPre"_s, {}, this);
}

void TF_Cliente::SB_AgendaClick()
{
    if (!ConfereRegistroNavegando())
        return;
    // The code is kept in a variable because closing the query below loses the current row, and
    // locate needs it to find the client again.
    const int codigo = CodigoAtual();
    openScreen(u"TF_ClienteAgenda"_s, {{u"CodCliente"_s, QString::number(codigo)}}, this);
    // The notes screen changed the follow-up and the last contact: the record
    // reads them again and stands on the same client.
    db::Query& q = consulta();
    q.close();
    q.open();
    q.locate(u"Cl_Codigo"_s, {codigo});
    AtualizaMemoCliente();
}

void TF_Cliente::ConfereSibling(const QStringList& sql, const QString& mensagem)
{
    // Expects a query whose first column is a row's code: a code above 0 means the client is in
    // use. A null or invalid value converts to 0 and passes. The lines are joined with line
    // breaks, so they need no trailing spaces.
    const QVariant achado = session().connection().scalar(sql.join(QLatin1Char('\n')), {{u"pp1"_s, CodigoAtual()}});
    if (achado.toInt() > 0) {
        // Set before Recusa, so the flag is already in place when the refusal leaves this method.
        // ConfereExclusao tests no result between its checks and relies on Recusa not returning.
        recusa_ = u"erro"_s;
        Recusa(mensagem);
    }
}

void TF_Cliente::ConfereExclusao()
{
    // The steps run from right to use: first the user's right to delete, then the tables that may
    // name the client, and the questions only when nothing holds it. The user is therefore not
    // asked to confirm a deletion that would be refused.
    recusa_.clear();
    ConfereDireitoExclusao();
    const QString nome = DBE_Fanta->text();
    const QString reserva = Tr(u"Existe Reserva para este Cliente."_s);
    ConfereSibling({u"SELECT Re_Codigo from Reserva"_s, u"where  Re_Cliente = :pp1"_s,
                    u"or     Re_Despachante = :pp1"_s, u"or     Re_Cnee = :pp1"_s, u"or     Re_SCli = :pp1"_s},
                   reserva + u" "_s + Tr(u"Exportação"_s));
    ConfereSibling({u"SELECT Ch_Codigo from Chegada"_s, u"where  Ch_Cliente = :pp1"_s, u"or     Ch_Notify = :pp1"_s,
                    u"or     Ch_Comissaria = :pp1"_s, u"or     Ch_Cnee = :pp1"_s},
                   reserva + u" "_s + Tr(u"Importação"_s));
    ConfereSibling({u"SELECT Ma_Codigo from A_Master"_s, u"where  Ma_Despachante = :pp1"_s},
                   Tr(u"Existem Masters (Aéreo) para"_s) + u" "_s + nome);
    ConfereSibling({u"SELECT Ho_Codigo from A_House"_s, u"where  Ho_Shipper = :pp1"_s, u"or     Ho_Cnee = :pp1"_s,
                    u"or     Ho_Cliente = :pp1"_s, u"or     Ho_Despachante = :pp1"_s},
                   Tr(u"Existem Houses para"_s) + u" "_s + nome);
    // This system's own rows hold the client as well.
    ConfereDependentes();
    const int primeira = MD.execute(Tr(u"DESEJA EXCLUIR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    // The second question is asked only after a Yes to the first; otherwise the answer counts as
    // No. Closing either dialog without Yes also ends in the abort below.
    const int segunda = primeira == ui::mrYes
        ? MD.execute(Tr(u"Opção válida"_s) + u"   "_s
                         + cadastro::textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?"),
                     ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo)
        : ui::mrNo;
    if (segunda != ui::mrYes) {
        recusa_ = u"erro"_s;
        Panel1->setFocus();
        throw db::SilentAbort();
    }
    // One memo is written for each of the three history keys, after both confirmations. It must
    // happen while the client is still the current record, since the code and the name are read
    // from it.
    for (const char* chave : {"U_A_Del_Cliente", "U_Del_Cliente", "U_T_Del_Cliente"})
        GravaExclusaoCliente(QString::fromUtf8(chave));
}

void TF_Cliente::GravaExclusaoCliente(const QString& chave)
{
    // The title starts each line: with "Cliente" and code 57 the second one reads "Cliente: Código
    // Interno: 57" when the text is not translated. A caption given to AbreCliente replaces the
    // window title and so appears in the memo too.
    const QString titulo = windowTitle() + u": "_s;
    history::GravaAlteracaoInvoice(*this, u"999"_s, chave,
                                   {titulo + Tr(u"Registro Deletado"_s) + u" (TRUCK)"_s,
                                    titulo + Tr(u"Código Interno"_s) + u": "_s + QString::number(CodigoAtual()),
                                    titulo + DBE_Fanta->text()});
}

void AbreCliente(QWidget* owner, int codigo, const QString& caption, const QString& aviso, bool abreVazio)
{
    db::Query& q = session().cad1().qyCliente;
    q.close();
    // Replaces the text of the same query that RegistroCliente hands to the screen, so the form
    // built below finds this client already loaded.
    q.SQL = QStringList{u"SELECT * from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // Declared before the form on purpose of order: locals are destroyed in reverse, so the screen
    // goes first and the query it displays is closed after it.
    const db::CloseOnExit fecha(q);
    if (q.isEmpty()) {
        // The notice and the opening are independent: without aviso a missing client is passed
        // over in silence, and abreVazio alone decides whether an empty record opens.
        if (!aviso.isEmpty())
            ui::MessageDlg().execute(aviso, ui::mkInformation, PegaIdioma());
        if (!abreVazio)
            return;
    }
    TF_Cliente f(owner);
    f.MostraModo();
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    ui::showModal(f);
}
