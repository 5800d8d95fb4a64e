/*
 * Edits the classes of charges in TxOutClasse, with their tax percentages, and the ports linked to
 * each class in TxOutPorto. The class fields are bound to the session's qyOutClas and saved
 * through the base form, after ConfereGravacao has checked the choices and looked for a class with
 * the same four values. Ports follow another path: they live in qyOutPor, are reloaded for the
 * current class by CarregaPortosClasse, and are added or removed at once, without waiting for the
 * class to be posted. The two paths ask for different rights.
 */
#include "registrations/U_TxOutroClasse.h"

#include "company/U_EndNomes.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using ui::DBNavigator;

namespace {

// Position ties together what belongs to one tax: index i gives the column, the box GB_Imp_(i+1),
// the edit DBEdit(i+7) and the title at place i of NomesImpostosClasse. Index 0 is To_Imp1 in
// DBEdit7, index 4 is To_Imp5 in DBEdit11. The loops count to 5, so the array must keep five
// entries in this order.
const char* const kImpostos[] = {"To_Imp1", "To_Imp2", "To_Imp3", "To_Imp4", "To_Imp5"};

// A yes/no group over a boolean column ("Sim" stores true).
ui::DBRadioGroup* SimNao(QWidget* pai, const char* nome, const QString& titulo, const char* campo)
{
    auto* g = new ui::DBRadioGroup(QString::fromLatin1(nome), titulo, {u"Sim"_s, u"Não"_s}, {true, false}, 2, pai);
    g->setDataSource(&session().cad1().DS_OutClas);
    g->setDataField(QString::fromLatin1(campo));
    return g;
}

// Captions in itens and stored texts in valores are paired by position, so both lists need the
// same length and order. They may differ in text: "Origem" stores "ORI", and " Local" with its
// leading space stores "Local".
ui::DBRadioGroup* Escolhas(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                           const QStringList& valores, const char* campo)
{
    QList<QVariant> v;
    for (const QString& s : valores)
        v << s;
    auto* g = new ui::DBRadioGroup(QString::fromLatin1(nome), titulo, itens, v, int(itens.size()), pai);
    g->setDataSource(&session().cad1().DS_OutClas);
    g->setDataField(QString::fromLatin1(campo));
    return g;
}

} // namespace

cadastro::Registro RegistroTxOutroClasse()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyOutClas;
    r.fonte = &dm.DS_OutClas;
    r.modo = &dm.ModoOutClas;
    r.tabela = u"TxOutClasse"_s;
    r.chave = u"To_Codigo"_s;
    r.selecao = {u"SELECT * from TxOutClasse"_s};
    r.campoNome = u"To_Nome"_s;
    r.controleNome = u"DBEdit5"_s;
    r.usuario = u"To_Usuario"_s;
    r.data = u"To_UsuData"_s;
    r.hora = u"To_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // The list: the tax columns are titled with the tax names when it is shown.
    r.lista = {{u"To_Nome"_s, u"Conceito"_s, 200}};
    for (int i = 0; i < 5; ++i)
        r.lista.push_back({QString::fromLatin1(kImpostos[i]), QString::fromLatin1(kImpostos[i]), 60, false, u"##0.00"_s});
    r.lista.insert(r.lista.end(), {{u"To_Modal"_s, u"Modal"_s, 80},
                                   {u"To_ExpImp"_s, u"EXP/IMP"_s, 60},
                                   {u"To_MblHbl"_s, u"MBL/HBL"_s, 60},
                                   {u"To_Referencia"_s, u"Referência"_s, 100},
                                   {u"To_CtaContabil"_s, u"Conta Contabil"_s, 110},
                                   {u"To_Codigo"_s, u"Cód. Interno"_s, 70},
                                   {u"To_Inativo"_s, u"Inativo"_s, 50}});
    // A list opened without an order word keeps "EdOrder" and locates by name.
    r.localiza = {{u"nome"_s, u"To_Nome"_s},
                  {u"EdOrder"_s, u"To_Nome"_s},
                  {u"num"_s, u"To_CtaContabil"_s},
                  {u"ref"_s, u"To_Referencia"_s}};
    r.localizaIgnoraCaixa = false; // the typed text is upper case, like the stored names
    r.respostaFecha = u"cancela"_s;
    r.respostaConfirma = u"OK"_s;
    r.tituloLista = {u"Classificação Conceitos"_s, u"Procura"_s};
    r.contagem = cadastro::Contagem::Total;

    // Right 34 guards every navigator button; the list's export needs 21,
    // as every registration list does.
    r.direitos.incluir.clear();
    r.direitos.editar.clear();
    r.direitos.excluir.clear();
    r.direitos.qualquerBotao = u"34"_s;
    // The radio groups follow these, tested on the form (ConfereObrigatoriosClasse).
    r.obrigatorios = {{u"To_Modal"_s, u"MODAL"_s, QString()},
                      {u"To_Nome"_s, u"Conceito"_s, u"DBEdit5"_s},
                      {u"To_CtaContabil"_s, u"Conta Contabil"_s, u"DBEdit6"_s}};
    // Classes are never deleted here.
    r.botoes = {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel};
    r.chaveHistorico = u"U_TxOutroClasse"_s;
    r.historicoPeloTitulo = true;
    // A new class starts with the account as the text "0", active, and with the modal MARITIMO.
    // DepoisDaAcao puts the same modal in the combo, so the two must be changed together.
    r.valoresNovos = {{u"To_CtaContabil"_s, u"0"_s}, {u"To_Inativo"_s, false}, {u"To_Modal"_s, u"MARITIMO"_s}};
    r.editarExigeRegistro = true;
    r.focoDepoisIncluir = u"DBEdit5"_s;
    return r;
}

// Creates the controls and binds them to DS_OutClas, then arranges them, connects the port actions
// and calls pronto() last. Titles that depend on the language or on the tax names are left to
// FormShow, which sets them again each time the form is shown.
TF_TxOutroClasse::TF_TxOutroClasse(QWidget* owner) : TF_Cadastro(RegistroTxOutroClasse(), owner)
{
    setObjectName(u"F_TxOutroClasse"_s);
    setWindowTitle(u"Classificação Conceitos"_s);
    TDM_Cad1& dm = session().cad1();

    SB_CtaFixa = AdicionaBotao("SB_CtaFixa", u"Fixa"_s, QString());

    DBEdit5 = Campo("DBEdit5", "To_Nome", ui::DBEdit::Upper);
    DBEdit4 = Campo("DBEdit4", "To_Referencia", ui::DBEdit::Upper);
    DBCB_Modal = ui::named(new ui::DBComboBox(Conteudo), "DBCB_Modal");
    DBCB_Modal->setDataSource(&dm.DS_OutClas);
    DBCB_Modal->setDataField(u"To_Modal"_s);
    DBRG_MblHbl = Escolhas(Conteudo, "DBRG_MblHbl", u"MBL / HBL"_s, {u"Master"_s, u"House"_s, u"Invoice"_s},
                           {u"Master"_s, u"House"_s, u"Invoice"_s}, "To_MblHbl");
    DBRG_ExpImp = Escolhas(Conteudo, "DBRG_ExpImp", u"EXP / IMP"_s, {u"Export"_s, u"Import"_s, u" Local"_s},
                           {u"Export"_s, u"Import"_s, u"Local"_s}, "To_ExpImp");
    DBRG_Resultado = SimNao(Conteudo, "DBRG_Resultado", u"Resultado"_s, "To_Resultado");
    DBRG_Vendedor = SimNao(Conteudo, "DBRG_Vendedor", u"Comissão Vendedor"_s, "To_Vendedor");
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "To_Inativo");

    DBRG_Truck = SimNao(Conteudo, "DBRG_Truck", u"Resultado Truck"_s, "To_Truck");
    DBRG_Agente = SimNao(Conteudo, "DBRG_Agente", u"Agente Profit"_s, "To_Agente");
    DBRG_OriDes = Escolhas(Conteudo, "DBRG_OriDes", u"Conceito"_s, {u"Origem"_s, u"Destino"_s}, {u"ORI"_s, u"DES"_s},
                           "To_OriDes");
    DBRG_Rateio = Escolhas(Conteudo, "DBRG_Rateio", u"Base Rateio"_s, {u"M3"_s, u"KG"_s, u"BL"_s},
                           {u"M3"_s, u"KG"_s, u"BL"_s}, "To_BaseRateio");
    // The class's statements do not write these four columns: a choice made
    // here would be dropped without a word, so they are only shown.
    for (ui::DBRadioGroup* g : {DBRG_Truck, DBRG_Agente, DBRG_OriDes, DBRG_Rateio})
        g->setEnabled(false);

    GB_Impostos = ui::named(new QGroupBox(Conteudo), "GB_Impostos");
    auto* conta = ui::named(new QGroupBox(u"Conta Contabil"_s, GB_Impostos), "GB_Conta");
    DBEdit6 = Campo("DBEdit6", "To_CtaContabil");
    // The edit moves into the account box, whose layout places it beside its label.
    DBEdit6->setParent(conta);
    auto* contaBox = new QHBoxLayout(conta);
    contaBox->addWidget(new QLabel(u"Completa"_s, conta));
    contaBox->addWidget(DBEdit6, 1);
    auto* impostos = new QGridLayout(GB_Impostos);
    impostos->addWidget(conta, 0, 0, 1, 5);
    // The account box spans the five columns of row 0; each tax takes one column of row 1, its
    // edit followed by a percent sign.
    for (int i = 0; i < 5; ++i) {
        GB_Imp[i] = new QGroupBox(GB_Impostos);
        GB_Imp[i]->setObjectName(u"GB_Imp_%1"_s.arg(i + 1));
        DBEditImp[i] = new ui::DBEdit(GB_Imp[i]);
        DBEditImp[i]->setObjectName(u"DBEdit%1"_s.arg(i + 7));
        DBEditImp[i]->setDataSource(&dm.DS_OutClas);
        DBEditImp[i]->setDataField(QString::fromLatin1(kImpostos[i]));
        auto* box = new QHBoxLayout(GB_Imp[i]);
        box->addWidget(DBEditImp[i], 1);
        box->addWidget(new QLabel(u"%"_s, GB_Imp[i]));
        impostos->addWidget(GB_Imp[i], 1, i);
    }

    GB_Portos = ui::named(new QGroupBox(u"PORTOS"_s, Conteudo), "GB_Portos");
    SB_PegaPorto = ui::textButton(GB_Portos, "SB_PegaPorto", u"Incluir"_s, u"Incluir Porto"_s);
    L_QtPor = ui::named(new QLabel(GB_Portos), "L_QtPor");
    DBG_Porto = ui::named(new ui::DBGrid(GB_Portos), "DBG_Porto");
    DBG_Porto->setColumns({ui::gridColumn(u"Top_PortoNome"_s, u"Porto"_s, 180, QString()),
                           ui::gridColumn(u"Top_Usuario"_s, u"Usuário"_s, 80, QString()),
                           ui::gridColumn(u"Top_UsuData"_s, u"Data"_s, 75, u"dd/MM/yyyy"_s),
                           ui::gridColumn(u"Top_UsuHora"_s, u"Hora"_s, 65, u"HH:mm:ss"_s)});
    // The grid only shows what CarregaPortosClasse last opened in qyOutPor; it does not follow the
    // class by itself.
    DBG_Porto->setDataSource(&dm.DS_OutPor);
    listKeys({DBG_Porto}); // Ctrl+Delete removes no port
    auto* portoTopo = new QHBoxLayout;
    portoTopo->addWidget(SB_PegaPorto);
    portoTopo->addWidget(new QLabel(u"Duplo Click => Remove da Lista"_s, GB_Portos), 1);
    portoTopo->addWidget(L_QtPor);
    auto* portos = new QVBoxLayout(GB_Portos);
    portos->addLayout(portoTopo);
    portos->addWidget(DBG_Porto, 1);

    auto* grade = new QGridLayout(Conteudo);
    grade->addWidget(new QLabel(u"Conceito"_s, Conteudo), 0, 0);
    grade->addWidget(DBEdit5, 0, 1, 1, 2);
    grade->addWidget(new QLabel(u"Referência"_s, Conteudo), 1, 0);
    grade->addWidget(DBEdit4, 1, 1);
    grade->addWidget(DBCB_Inativo, 1, 2);
    grade->addWidget(new QLabel(u"MODAL"_s, Conteudo), 2, 0);
    grade->addWidget(DBCB_Modal, 2, 1);
    auto* grupos = new QGridLayout;
    grupos->addWidget(DBRG_MblHbl, 0, 0);
    grupos->addWidget(DBRG_ExpImp, 0, 1);
    grupos->addWidget(DBRG_Resultado, 1, 0);
    grupos->addWidget(DBRG_Vendedor, 1, 1);
    grupos->addWidget(DBRG_Truck, 2, 0);
    grupos->addWidget(DBRG_Agente, 2, 1);
    grupos->addWidget(DBRG_OriDes, 3, 0);
    grupos->addWidget(DBRG_Rateio, 3, 1);
    grade->addLayout(grupos, 3, 0, 1, 3);
    grade->addWidget(GB_Impostos, 4, 0, 1, 3);
    // The ports fill rows 0 to 4 of the last column, which alone takes the extra width when the
    // form grows.
    grade->addWidget(GB_Portos, 0, 3, 5, 1);
    grade->setColumnStretch(3, 1);

    connect(SB_PegaPorto, &QToolButton::clicked, this, ui::guard([this] { SB_PegaPortoClick(); }));
    // The clicked index is not passed on: the removal works on the current row of qyOutPor.
    connect(DBG_Porto, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBG_PortoDblClick(); }));
    resize(900, 560);
    pronto();
}

// An exception that leaves a destructor ends the program, so the close goes through runGuarded.
TF_TxOutroClasse::~TF_TxOutroClasse()
{
    // The ports end with the form; the classes belong to the caller.
    ui::runGuarded([] { session().cad1().qyOutPor.close(); });
}

void TF_TxOutroClasse::FormShow()
{
    TF_Cadastro::FormShow(); // the ports of the current class
    MostraModo();
    GB_Impostos->setTitle(Tr(u"Impostos"_s) + u" - "_s + Tr(u"Conta Contabil"_s));
    const QStringList nomes = NomesImpostosClasse();
    // value(i) gives an empty title when fewer than five names come back, where an index would
    // read past the end of the list.
    for (int i = 0; i < 5; ++i)
        GB_Imp[i]->setTitle(nomes.value(i));
    // These texts are the values stored in To_Modal and compared by ConfereConjuntoClasse, so
    // unlike the titles they are not translated.
    DBCB_Modal->setEntries({u"MARITIMO"_s, u"AEREO"_s, u"TRUCK"_s});
    DBRG_Resultado->setTitle(Tr(u"Resultado"_s) + u" "_s + Tr(u"Principal"_s).toUpper());
    DBRG_Truck->setTitle(Tr(u"Resultado"_s) + u" Truck"_s);
    DBRG_Agente->setTitle(Tr(u"Agente"_s) + u" Profit"_s);
    DBRG_OriDes->setTitle(Tr(u"Conceito"_s) + u"  -  "_s + Tr(u"Origem"_s) + u"  "_s + Tr(u"ou"_s) + u"  "_s
                          + Tr(u"Destino"_s));
    // Language 2 gets the English title and 3 the Spanish one; any other number falls back to
    // Portuguese.
    switch (PegaIdioma()) {
    case 2:
        DBRG_Rateio->setTitle(u"Prorate Basis"_s);
        break;
    case 3:
        DBRG_Rateio->setTitle(u"Base de Prorrateo"_s);
        break;
    default:
        DBRG_Rateio->setTitle(u"Base Rateio"_s);
        break;
    }
    SB_CtaFixa->setToolTip(Tr(u"Mostrar"_s) + u" "_s + Tr(u"Conceitos"_s) + u" "_s + Tr(u"Fixo"_s));
    SB_CtaFixa->setEnabled(false);
    Panel1->setFocus();
}

// Reopens qyOutPor on the ports of the current class and shows how many there are. With the class
// query closed or empty the code is 0, and the query is still opened with it, so the ports of the
// class shown before do not stay in the grid. Call it after each change of class or of its ports.
void TF_TxOutroClasse::CarregaPortosClasse()
{
    TDM_Cad1& dm = session().cad1();
    db::Query& c = dm.qyOutClas;
    const int codigo = c.active() && !c.isEmpty() ? c.fieldByName(u"To_Codigo"_s).asInteger() : 0;
    db::Query& p = dm.qyOutPor;
    // The query is closed before its text changes, and the parameter is set before it opens again.
    p.close();
    p.SQL = QStringList{u"SELECT * from TxOutPorto"_s, u"where Top_CodTaxa = :Par"_s, u"ORDER BY Top_PortoNome"_s};
    p.paramByName(u"Par"_s).setAsInteger(codigo);
    p.open();
    p.first();
    const int n = p.recordCount();
    // Returns to the top row, wherever counting left the cursor.
    p.first();
    L_QtPor->setText(u"Tot:  "_s + QString::number(n));
}

// A group without a choice has an item index below zero. The test stops at the first such group
// and names it by its title, already translated, so the user meets one message at a time. The four
// groups disabled in the constructor are not tested, as the user could not fill them in.
bool TF_TxOutroClasse::ConfereObrigatoriosClasse()
{
    for (ui::RadioGroup* g : {static_cast<ui::RadioGroup*>(DBRG_MblHbl), static_cast<ui::RadioGroup*>(DBRG_ExpImp),
                              static_cast<ui::RadioGroup*>(DBRG_Resultado),
                              static_cast<ui::RadioGroup*>(DBRG_Vendedor)}) {
        if (g->itemIndex() >= 0)
            continue;
        MD.execute(Tr(u"Necessário"_s) + u" "_s + g->title(), ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

// Modal, name, MBL/HBL and EXP/IMP together must be unique. If class 7 is MARITIMO / FRETE / House
// / Export, a second class with these four values is refused, while the same with Import passes.
// ConfereObrigatoriosClasse has to run first, so that the last two values are chosen, and the name
// must already be in upper case.
bool TF_TxOutroClasse::ConfereConjuntoClasse()
{
    db::Query& q = consulta();
    const QString modal = q.fieldByName(u"To_Modal"_s).asString();
    const QString nome = q.fieldByName(u"To_Nome"_s).asString();
    const QString mblHbl = q.fieldByName(u"To_MblHbl"_s).asString();
    const QString expImp = q.fieldByName(u"To_ExpImp"_s).asString();
    // The class itself is left out, so an edit that keeps the four values passes.
    const int outra = session()
                          .connection()
                          .scalar(u"SELECT To_Codigo from TxOutClasse\n"
                                  u"    where To_Modal = :pp1\n"
                                  u"       and To_Nome = :pp2\n"
                                  u"     and To_MblHbl = :pp4\n"
                                  u"     and To_ExpImp = :pp5\n"
                                  u"     and To_Codigo <> :pp6"_s,
                                  {{u"pp1"_s, modal},
                                   {u"pp2"_s, nome},
                                   {u"pp4"_s, mblHbl},
                                   {u"pp5"_s, expImp},
                                   {u"pp6"_s, CodigoAtual()}})
                          .toInt();
    // When no other class matches, the result reads as 0, so only a positive code counts as a
    // clash.
    if (outra <= 0)
        return true;
    MD.execute(u"Este conjunto já existe.\r\r"_s + modal + u" / "_s + nome + u" / "_s + mblHbl + u" / "_s + expImp,
               ui::mkInformation, PegaIdioma());
    return false;
}

// The order matters: first the compulsory choices, then the name in upper case, then the search
// for an equal class. With "frete" typed, the search looks for "FRETE", as the stored names are
// written. The name stays in upper case in the row being edited even when the last check refuses
// it.
bool TF_TxOutroClasse::ConfereGravacao()
{
    if (!ConfereObrigatoriosClasse())
        return false;
    db::Query& q = consulta();
    // The name is compared and stored in upper case.
    q.fieldByName(u"To_Nome"_s).setAsString(q.fieldByName(u"To_Nome"_s).asString().toUpper());
    return ConfereConjuntoClasse();
}

// Which button was pressed is ignored; the query's state tells whether a new class is being
// entered. On any other state the combo keeps the modal of the current row.
void TF_TxOutroClasse::DepoisDaAcao(DBNavigator::Button)
{
    if (consulta().state() == db::DsState::Insert)
        DBCB_Modal->setCurrentText(u"MARITIMO"_s);
}

// Right 93 guards both adding and removing ports, apart from right 34 on the navigator. Without it
// the focus returns to the panel and the caller must stop.
bool TF_TxOutroClasse::DireitoPortos()
{
    if (TemNivel(u"93"_s))
        return true;
    Panel1->setFocus();
    return false;
}

// A port link stores the code of the class, so the record is checked before anything is picked; if
// that fails, the right is not asked for. The list is reloaded even when the choice was cancelled,
// which puts it back on its first row.
void TF_TxOutroClasse::SB_PegaPortoClick()
{
    FocaPainel();
    if (!ConfereRegistroNavegando() || !DireitoPortos())
        return;
    PegaPortoClasse();
    CarregaPortosClasse();
}

// Lets the user choose a port and links it to the class unless it is linked already. The callback
// copies code and name into locals, so they remain usable once ChamaPre has returned. A false
// answer from ChamaPre ends the method with nothing added.
void TF_TxOutroClasse::PegaPortoClasse()
{
    int codigo = 0;
    QString nome;
    if (!ChamaPre(this, Tr(u"Porto"_s), u"porto"_s, [&](db::Query& escolhido) {
            codigo = escolhido.fieldByName(u"Po_Codigo"_s).asInteger();
            nome = escolhido.fieldByName(u"Po_Nome"_s).asString();
        }))
        return;
    // The link is looked up in the table by class and port code, not by the name or by the rows in
    // the grid. For class 12 and port 40, any existing row with that pair gives a positive key and
    // stops the insertion.
    const bool ligado = session()
                            .connection()
                            .scalar(u"SELECT Top_Codigo from TxOutPorto\n"
                                    u"where Top_CodTaxa = :ppTax\n"
                                    u" and Top_PortoCod = :ppPor"_s,
                                    {{u"ppTax"_s, CodigoAtual()}, {u"ppPor"_s, codigo}})
                            .toInt()
        > 0;
    if (ligado) {
        MD.execute(Tr(u"Este Nome já Existe."_s), ui::mkInformation, PegaIdioma());
        return;
    }
    IncluiPortoClasse(codigo, nome);
}

// Writes through the open qyOutPor, so CarregaPortosClasse must have opened it before. The port's
// name is stored next to its code because the list reads and sorts by Top_PortoNome without
// joining another table.
void TF_TxOutroClasse::IncluiPortoClasse(int codigo, const QString& nome)
{
    // Comes before the date and time are read below, so that the row is stamped with the server's
    // clock and not with older values.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    db::Query& p = session().cad1().qyOutPor;
    p.insert();
    p.fieldByName(u"Top_CodTaxa"_s).setAsInteger(CodigoAtual());
    p.fieldByName(u"Top_PortoCod"_s).setAsInteger(codigo);
    p.fieldByName(u"Top_PortoNome"_s).setAsString(nome);
    p.fieldByName(u"Top_Usuario"_s).setAsString(c.ENome);
    p.fieldByName(u"Top_UsuData"_s).setAsDate(c.HojeServidor);
    p.fieldByName(u"Top_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    p.post(); // the key is drawn, the row applied and committed
}

// Reloads the list after the question whatever the answer, so the count is right after a removal
// and the cursor is back on the first row.
void TF_TxOutroClasse::DBG_PortoDblClick()
{
    if (!DireitoPortos())
        return;
    RemovePortoClasse();
    CarregaPortosClasse();
}

// Removes the link on the current row of qyOutPor, after a question that names the port. The port
// itself stays, since only the TxOutPorto row is removed.
void TF_TxOutroClasse::RemovePortoClasse()
{
    DBG_Porto->setFocus();
    db::Query& p = session().cad1().qyOutPor;
    const QString nome = p.active() && !p.isEmpty() ? p.fieldByName(u"Top_PortoNome"_s).asString() : QString();
    // A closed query, an empty list and a row without a port name all end here, as there would be
    // no name to show in the question.
    if (nome.isEmpty()) {
        MD.execute(Tr(u"Não tem Registro selecionado"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    const QString pergunta = cadastro::textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?") + u"\r\r"_s
        + Tr(u"Porto"_s) + u":   "_s + nome;
    // Anything but an explicit yes keeps the port, closing the dialog included.
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return;
    p.remove(); // applied and committed at once
}
