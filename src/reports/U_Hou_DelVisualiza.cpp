/*
 * Shows one row of S_ServicoDel in a modal form of read-only boxes. AbreHouseDeletado loads the
 * row into the session's shared qyDelServ, then builds the form, whose boxes are bound to
 * DS_DelServ and hold no copy of their own. The four detail buttons take the house code from that
 * same query at the moment of the click, so it has to stay open on the row for as long as the form
 * lives.
 */
#include "reports/U_Hou_DelVisualiza.h"

#include "billing/U_Adicional.h"
#include "data/U_DM_Serv.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva_Custo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckMercadoria.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A group of read-only boxes of the copy, with their captions.
QGroupBox* GrupoApagado(QWidget* pai, const char* nome, const QString& titulo,
                        std::initializer_list<std::pair<const char*, const char*>> campos)
{
    // Each pair is a caption and a field name, laid out one per row with the caption in column 0
    // and the box in column 1. The group belongs to `pai`, but placing it in a layout is left to
    // the caller.
    auto* g = ui::named(new QGroupBox(titulo, pai), nome);
    auto* grade = new QGridLayout(g);
    int linha = 0;
    for (const auto& [legenda, campo] : campos) {
        // The object name is the key Campo() searches by: Sv_Peso becomes DBE_Sv_Peso. A change to
        // the prefix has to be made in both places.
        auto* e = ui::named(new ui::DBEdit(g), (QByteArray("DBE_") + campo).constData());
        e->setDataSource(&session().serv().DS_DelServ);
        e->setDataField(QString::fromLatin1(campo));
        e->setReadOnly(true);
        // An empty caption creates no label, yet the row still counts, so column 0 stays free for
        // a label added later, as L_LI is.
        if (*legenda)
            grade->addWidget(new QLabel(QString::fromUtf8(legenda), g), linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
    }
    return g;
}

} // namespace

// Builds the groups first and their layouts after, then sets formats through Campo() and connects
// the buttons. The title handed to the base is empty because AbreHouseDeletado sets the caption.
TF_Hou_DelVisualiza::TF_Hou_DelVisualiza(QWidget* owner) : ui::Form(owner, "F_Hou_DelVisualiza", QString())
{
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_NCMCadastro = ui::textButton(this, "SB_NCMCadastro", u"Mercadoria"_s, u"Cadastrar NCM"_s);
    SB_Taxas = ui::textButton(this, "SB_Taxas", u"Taxas"_s, u"Conceitos"_s);
    SB_Custos = ui::textButton(this, "SB_Custos", u"Custo"_s, u"Custos para este Serviço"_s);
    SB_Detalhe = ui::textButton(this, "SB_Detalhe", u"Detalhe"_s, u"Detalhe"_s);
    auto* topo = new QHBoxLayout;
    for (QToolButton* b : {SB_NCMCadastro, SB_Taxas, SB_Custos, SB_Detalhe})
        topo->addWidget(b);
    topo->addStretch();
    topo->addWidget(SB_Calculadora);
    topo->addWidget(SB_Fechar);

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    TS_Inicio = ui::named(new QWidget(PageControl1), "TS_Inicio");
    TS_Obs = ui::named(new QWidget(PageControl1), "TS_Obs");
    PageControl1->addTab(TS_Inicio, u"House"_s);
    PageControl1->addTab(TS_Obs, u"Observação"_s);

    GB_Serv = ui::named(new QGroupBox(u"CTRC"_s, TS_Inicio), "GB_Serv");
    DB_Inclusao = GrupoApagado(GB_Serv, "DB_Inclusao", u"Inclusão"_s, {{"", "Sv_Data"}, {"", "Sv_Hora"}});
    GB_Dados = GrupoApagado(GB_Serv, "GB_Dados", u"Dados House:"_s,
                            {{"Ref.", "Sv_Referencia"}, {"", "Sv_LI"}, {"Conhecimento", "Sv_NrConhecimento"}});
    L_LI = ui::named(new QLabel(GB_Dados), "L_LI");
    // Row 1 is the place of Sv_LI in the list above, counted from zero, and its caption was left
    // empty for this label. Reordering those fields means changing this row too.
    static_cast<QGridLayout*>(GB_Dados->layout())->addWidget(L_LI, 1, 0);
    GB_ClienteCarga = GrupoApagado(GB_Serv, "GB_ClienteCarga", u"Cliente"_s,
                                   {{"", "Sv_ClienteFanta"}, {"", "Sv_ClienteRef"}, {"", "Sv_ClienteContato"}});
    GB_Carga = GrupoApagado(GB_Serv, "GB_Carga", u"Carga"_s,
                            {{"Peso Bruto", "Sv_Peso"}, {"Cubagem", "Sv_Cubagem"}, {"Nr. Volume", "Sv_NrVol"}});
    GB_Finalizacao = GrupoApagado(GB_Serv, "GB_Finalizacao", u"Finalização"_s, {{"", "Sv_Finaliza"}});
    GroupBox14 = GrupoApagado(GB_Serv, "GroupBox14", u"Veículos"_s,
                              {{"", "Sv_PlacaVei_1"}, {"", "Sv_PlacaVei_2"}, {"", "Sv_PlacaVei_3"},
                               {"", "Sv_PlacaVei_4"}, {"", "Sv_MotoNome"}});
    GroupBox3 = GrupoApagado(GB_Serv, "GroupBox3", u"Cotação"_s, {{"", "Sv_Transf_RefCota"}});
    GroupBox6 = GrupoApagado(GB_Serv, "GroupBox6", u"Incoterm"_s, {{"", "Sv_Incoterm"}});
    GroupBox5 = GrupoApagado(GB_Serv, "GroupBox5", u"Operação"_s, {{"", "Sv_Operacao"}});
    GroupBox2 = GrupoApagado(GB_Serv, "GroupBox2", u"Deletar"_s,
                             {{"", "Sv_Del_Usu"}, {"", "Sv_Del_Data"}, {"", "Sv_Del_Hora"}});
    auto* serv = new QGridLayout(GB_Serv);
    const QGroupBox* const ordem[] = {DB_Inclusao, GB_Dados,  GB_ClienteCarga, GB_Carga,  GB_Finalizacao,
                                      GroupBox14,  GroupBox3, GroupBox6,       GroupBox5, GroupBox2};
    // Four groups to a row: GroupBox14, at index 5, lands in row 1, column 1, and the ten groups
    // end with GroupBox2 in row 2, column 1.
    for (int i = 0; i < int(std::size(ordem)); ++i)
        serv->addWidget(const_cast<QGroupBox*>(ordem[i]), i / 4, i % 4);
    GroupBox1 = GrupoApagado(TS_Inicio, "GroupBox1", u"Responsável"_s,
                             {{"Vendedor", "Sv_VendNome"}, {"Customer", "Sv_CustNome"}});
    GB_Integracao = GrupoApagado(TS_Inicio, "GB_Integracao", u"Integração"_s,
                                 {{"Modal:", "Sv_IntegraModal"}, {"Ref.", "Sv_IntegraRef"}, {"Filial", "Sv_FilialNome"}});
    auto* inicio = new QGridLayout(TS_Inicio);
    inicio->addWidget(GB_Serv, 0, 0, 1, 2);
    inicio->addWidget(GroupBox1, 1, 0);
    inicio->addWidget(GB_Integracao, 1, 1);
    auto* obs = GrupoApagado(TS_Obs, "GB_Obs", QString(), {{"", "Sv_Observacao"}, {"", "Sv_Del_Outros"}});
    (new QVBoxLayout(TS_Obs))->addWidget(obs);

    // Campo() is used here without a null test, so these two lines must come after the group that
    // creates both boxes, and the field names must match it exactly.
    Campo(u"Sv_Del_Data"_s)->setDisplayFormat(u"dd/MM/yyyy"_s);
    Campo(u"Sv_Del_Hora"_s)->setDisplayFormat(u"hh:mm:ss"_s);

    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(PageControl1, 1);

    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_NCMCadastro, &QToolButton::clicked, this, ui::guard([this] { SB_NCMCadastroClick(); }));
    connect(SB_Taxas, &QToolButton::clicked, this, ui::guard([this] { SB_TaxasClick(); }));
    connect(SB_Custos, &QToolButton::clicked, this, ui::guard([this] { SB_CustosClick(); }));
    connect(SB_Detalhe, &QToolButton::clicked, this, ui::guard([this] { SB_DetalheClick(); }));
    registerTexts();
    // The label is created without text; its caption comes from the session's constants instead of
    // being fixed here.
    L_LI->setText(session().constantes().EdLoc_LI);
}

// Searches the whole tree below the form, so it finds boxes on either tab. Returns null when no
// group was built with that field.
ui::DBEdit* TF_Hou_DelVisualiza::Campo(const QString& campo) const
{
    return findChild<ui::DBEdit*>(u"DBE_"_s + campo);
}

// Read from the query's current row on each call, not remembered by the form, so it is valid only
// while qyDelServ is open on the copy.
int TF_Hou_DelVisualiza::Codigo() const
{
    return db::currentValue(session().serv().qyDelServ, u"Sv_Codigo"_s).toInt();
}

// Like the three handlers below, passes this form and the code of the copy on display; the opened
// screen gets the house by that code, not through the boxes.
void TF_Hou_DelVisualiza::SB_NCMCadastroClick()
{
    AbreMercadoriasHouseApagada(*this, Codigo());
}

void TF_Hou_DelVisualiza::SB_TaxasClick()
{
    AbreTaxasHouseApagada(*this, Codigo());
}

void TF_Hou_DelVisualiza::SB_CustosClick()
{
    AbreCustosHouseApagada(*this, Codigo());
}

void TF_Hou_DelVisualiza::SB_DetalheClick()
{
    AbreDetalheHouseApagada(*this, Codigo());
}

void AbreHouseDeletado(QWidget& owner, int codigo)
{
    db::Query& q = session().serv().qyDelServ;
    // Declared before the form so that it is destroyed after it: the bound boxes are gone by the
    // time the query closes. It also covers an exception thrown while opening or showing.
    const db::CloseOnExit fecha(q);
    // The query is shared by the session and may still be open from another use, so it is closed
    // before its SQL is replaced.
    q.close();
    q.SQL = QStringList{u"SELECT * from S_ServicoDel"_s, u"where Sv_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // Built on the stack with the query already open. It is destroyed on return, ahead of its
    // owner, so the owner never deletes it.
    TF_Hou_DelVisualiza f(&owner);
    f.setWindowTitle(owner.windowTitle());
    ui::showModal(f);
}
