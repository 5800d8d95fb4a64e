/*
 * Adds a vehicle of the open master, with its driver, to the house row being edited, or clears
 * them all. PegaVeiculoHouse loads the master's vehicles into qyMostra, shows the dialog on that
 * same query and takes the row left current as the choice. The dialog answers through the global
 * RetornoPegaVeiculo, so it is read once the dialog has closed and before qyMostra closes. The
 * house row in qyServ is written after both checks pass, and nothing here posts it.
 */
#include "trucking/U_TruckPegaVeiculo.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "trucking/U_TruckDestino.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString RetornoPegaVeiculo;

namespace {

// The columns are numbered from 1: slot("Sv_CodVei_", 3) gives "Sv_CodVei_3".
QString slot(const char* coluna, int n)
{
    return QLatin1String(coluna) + QString::number(n);
}

} // namespace

TF_TruckPegaVeiculo::TF_TruckPegaVeiculo(QWidget* owner)
    : ui::Form(owner, "F_TruckPegaVeiculo", u"Veículos Master"_s)
{
    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setDataSource(&session().geral().DS_Mostra);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SB_Confirma = ui::textButton(this, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    BB_Fechar = ui::textButton(this, "BB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(BB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);
    resize(620, 320);
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    listKeys({DBGrid1});
    registerTexts();
}

void TF_TruckPegaVeiculo::SB_ConfirmaClick()
{
    db::Query& q = session().geral().qyMostra;
    // The order of the tests matters: the plate is read only once the query is known to be open
    // and to have a row.
    const bool placa = q.active() && !q.isEmpty() && !q.fieldByName(u"Tve_Placa"_s).asString().isEmpty();
    RetornoPegaVeiculo = placa ? u"OK"_s : u"cancelado"_s;
    // The dialog ends as Accepted even when the answer is "cancelado", so a caller must test
    // RetornoPegaVeiculo and not the modal result.
    done(Accepted);
}

void TF_TruckPegaVeiculo::BB_FecharClick()
{
    RetornoPegaVeiculo = u"cancelado"_s;
    // Ends through done(), because reject() is overridden to call this method and would recurse.
    done(Rejected);
}

void TF_TruckPegaVeiculo::reject()
{
    // Escape answers as the close button does, never with a stale "OK".
    BB_FecharClick();
}

QString ConfereVeiculoHouse(db::Query& h, int codigo, const QString& legenda)
{
    bool livre = false;
    // A duplicate is reported at once, even when the slots are full; a free slot only counts after
    // all four were compared. With slots 12, 15, 0, 0, vehicle 15 is refused as already chosen and
    // vehicle 20 passes; with 12, 15, 18, 19, vehicle 20 gets the maximum message.
    for (int n = 1; n <= 4; ++n) {
        const int v = h.fieldByName(slot("Sv_CodVei_", n)).asInteger();
        if (v == codigo)
            return Tr(u"Veículo"_s) + u" "_s + Tr(u"já selecionado"_s);
        livre = livre || v <= 0;
    }
    return livre ? QString() : Tr(u"Máximo"_s) + u" 4 "_s + legenda;
}

bool ConfereMotoristaHouse(db::Query& h, const QString& moto)
{
    const QString casa = h.fieldByName(u"Sv_MotoNome"_s).asString();
    // The names are compared exactly, so a difference in case or spacing counts as another driver.
    return casa.isEmpty() || moto.isEmpty() || casa == moto;
}

void GravaVeiculoHouse(db::Query& h, int codigo, const QString& placa, int codMoto, const QString& moto)
{
    // The driver is written before a slot is sought, so call this after ConfereVeiculoHouse has
    // found one free. A house with a driver code keeps its driver.
    if (h.fieldByName(u"Sv_MotoCod"_s).asInteger() == 0) {
        h.fieldByName(u"Sv_MotoNome"_s).setAsString(moto);
        h.fieldByName(u"Sv_MotoCod"_s).setAsInteger(codMoto);
    }
    // With slots 12, 0, 0, 0 the vehicle goes to slot 2, and the return keeps it out of slots 3
    // and 4.
    for (int n = 1; n <= 4; ++n)
        if (h.fieldByName(slot("Sv_CodVei_", n)).asInteger() == 0) {
            h.fieldByName(slot("Sv_CodVei_", n)).setAsInteger(codigo);
            h.fieldByName(slot("Sv_PlacaVei_", n)).setAsString(placa);
            return;
        }
}

void PegaVeiculoHouse(QWidget& owner, ui::MessageDlg& md, const QString& legenda)
{
    db::Query& m = session().geral().qyMostra;
    m.close();
    m.SQL = QStringList{u"SELECT * from S_TruckVeiculo"_s, u"where Tve_CodMaster = :pp1"_s};
    m.paramByName(u"pp1"_s).setAsInteger(CodigoMasterAberto());
    m.open();
    // Closes qyMostra on every way out, so the chosen row must be read before this function ends.
    db::CloseOnExit fecha(m);
    {
        TF_TruckPegaVeiculo f(&owner);
        ui::showModal(f);
    }
    if (RetornoPegaVeiculo != u"OK"_s || !m.active() || m.isEmpty())
        return;
    const int codigo = m.fieldByName(u"Tve_Codigo"_s).asInteger();
    const QString placa = m.fieldByName(u"Tve_Placa"_s).asString();
    const QString moto = m.fieldByName(u"Tve_FantaMoto"_s).asString();
    const int codMoto = m.fieldByName(u"Tve_CodMotorista"_s).asInteger();
    db::Query& h = session().serv().qyServ;
    QString recusa = ConfereVeiculoHouse(h, codigo, legenda);
    // The driver is checked only if the vehicle passed, so the user sees one reason at a time.
    if (recusa.isEmpty() && !ConfereMotoristaHouse(h, moto))
        recusa = u"Conjunto já com Motorista."_s;
    if (!recusa.isEmpty()) {
        md.execute(recusa, ui::mkInformation, PegaIdioma());
        return;
    }
    GravaVeiculoHouse(h, codigo, placa, codMoto, moto);
}

void ApagaVeiculosHouse(ui::MessageDlg& md)
{
    if (md.execute(Tr(u"DESEJA REALMENTE EXCLUIR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    db::Query& h = session().serv().qyServ;
    for (int n = 1; n <= 4; ++n) {
        h.fieldByName(slot("Sv_CodVei_", n)).clear();
        h.fieldByName(slot("Sv_PlacaVei_", n)).clear();
    }
    // The driver goes with the vehicles, so the next one picked can bring its own without a
    // conflict.
    h.fieldByName(u"Sv_MotoNome"_s).clear();
    h.fieldByName(u"Sv_MotoCod"_s).clear();
}
