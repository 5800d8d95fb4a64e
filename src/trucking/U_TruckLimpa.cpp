/*
 * Lets the user empty the carrier's or the agent's columns on the open master row. FormShow sets
 * the texts and enables the options whose code is filled; SB_ConfirmaClick then calls Limpa once
 * per ticked option. Limpa asks, empties the columns, and writes the history and the row in one
 * transaction. The master query is shared with the editor that opened the dialog, so a failed
 * write is cancelled on it before the error goes on.
 */
#include "trucking/U_TruckLimpa.h"

#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& masterLimpa()
{
    return session().truck().qyMaster;
}

} // namespace

TF_TruckLimpa::TF_TruckLimpa(QWidget* owner) : ui::Form(owner, "F_TruckLimpa", u"Apagar"_s)
{
    GB_Opcao = ui::named(new QGroupBox(u"Escolha a opção"_s, this), "GB_Opcao");
    CB_Transpo = ui::named(new QCheckBox(u"Transportadora"_s, GB_Opcao), "CB_Transpo");
    CB_Agente = ui::named(new QCheckBox(u"Agente"_s, GB_Opcao), "CB_Agente");
    auto* opcoes = new QVBoxLayout(GB_Opcao);
    opcoes->addWidget(CB_Transpo);
    opcoes->addWidget(CB_Agente);
    SB_Confirma = ui::textButton(this, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SB_Sair = ui::textButton(this, "SB_Sair", u"Cancelar"_s, u"Cancelar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Sair);
    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Opcao);
    box->addLayout(botoes);
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Sair, &QToolButton::clicked, this, ui::guard([this] { SB_SairClick(); }));
    registerTexts();
}

void TF_TruckLimpa::FormShow()
{
    MontaTextos();
    HabilitaOpcoes();
    setFocus();
}

void TF_TruckLimpa::MontaTextos()
{
    setWindowTitle(Tr(u"Apagar"_s) + u" "_s + Tr(u"Cadastro"_s));
    // Joins three translated pieces, lowering the case of the middle one: in Portuguese, "Escolha
    // a opção para Apagar".
    GB_Opcao->setTitle(Tr(u"Escolha a opção"_s) + u" "_s + Tr(u"Para"_s).toLower() + u" "_s + Tr(u"Apagar"_s));
}

// Runs on showing and again after the confirmed parts are done. A part just emptied has no code
// any more, so its option is unticked and disabled; one answered with No keeps its code and its
// tick.
void TF_TruckLimpa::HabilitaOpcoes()
{
    db::Query& m = masterLimpa();
    const std::pair<QCheckBox*, const char*> opcoes[] = {{CB_Transpo, "Mat_OriTranspCod"},
                                                         {CB_Agente, "Mat_AgenteCod"}};
    for (const auto& [opcao, coluna] : opcoes) {
        const bool tem = m.active() && !m.isEmpty() && m.fieldByName(QLatin1String(coluna)).asInteger() != 0;
        if (!tem)
            opcao->setChecked(false);
        opcao->setEnabled(tem);
    }
}

// The ticked parts are independent: No to the carrier still leads to the question about the agent.
// They are also written separately, so a carrier already emptied stays so if the agent's write
// fails.
void TF_TruckLimpa::SB_ConfirmaClick()
{
    if (!CB_Transpo->isChecked() && !CB_Agente->isChecked()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    // The names for the questions are read here, before Limpa clears the columns that hold them.
    db::Query& m = masterLimpa();
    if (CB_Transpo->isChecked())
        Limpa(m.fieldByName(u"Mat_OriTranspNome"_s).asString(),
              {"Mat_OriTranspCod", "Mat_OriTranspNome", "Mat_NrDocForn", "Mat_Contato"});
    if (CB_Agente->isChecked())
        Limpa(m.fieldByName(u"Mat_AgenteNome"_s).asString(), {"Mat_AgenteCod", "Mat_AgenteNome"});
    HabilitaOpcoes();
}

// Without a Yes it returns before edit(), so the row is left as it was. The column list must
// include the code tested by HabilitaOpcoes, or the option would stay enabled after the part is
// emptied.
void TF_TruckLimpa::Limpa(const QString& nome, std::initializer_list<const char*> colunas)
{
    if (MD.execute(Tr(u"Deseja Cancelar?"_s) + u"\r\r"_s + nome, ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    db::Query& m = masterLimpa();
    m.edit();
    for (const char* coluna : colunas)
        m.fieldByName(QLatin1String(coluna)).clear();
    // The history compares the stored row with the one about to be written:
    // it goes just before the post and in its unit.
    try {
        // Covers both the history and the post, so neither is kept without the other. The commit
        // is the last step.
        db::Transaction unit(session().connection());
        GravaAlteracaoLimpa();
        m.post();
        unit.commit();
    } catch (...) {
        // The emptied fields are not left pending on the editor's master.
        if (m.state() == db::DsState::Edit)
            m.cancel();
        // The error goes on to the guard around the button's click; SB_ConfirmaClick stops there
        // and asks about no further part.
        throw;
    }
}

// Does nothing outside an edit, since there is then no changed row to compare with the stored one.
// Limpa must therefore call it after emptying the fields and before the post ends the edit.
void TF_TruckLimpa::GravaAlteracaoLimpa()
{
    db::Query& m = masterLimpa();
    if (m.state() != db::DsState::Edit)
        return;
    history::GravaAlteracaoMaster(*this, QString::number(m.fieldByName(u"Mat_Codigo"_s).asInteger()),
                                  u"U_Truck_Geral"_s);
}

void TF_TruckLimpa::SB_SairClick()
{
    close();
}

void AbreLimpaMaster(QWidget& owner)
{
    // Only Edit and Insert fail this test. A closed query passes it, so refusing that case rests
    // on the key from CodigoMasterAberto.
    const db::DsState estado = masterLimpa().state();
    ui::MessageDlg md;
    if (!registro::confereRegistroNavegando(md, estado != db::DsState::Edit && estado != db::DsState::Insert,
                                            CodigoMasterAberto()))
        return;
    TF_TruckLimpa f(&owner);
    ui::showModal(f);
}
