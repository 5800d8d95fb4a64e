/*
 * Asks for a period, loads its rates with their dates and currencies, and shows them in a
 * TF_TaxasProcura list. The result goes into the session's qyTxDet, the query TF_Taxas uses for a
 * single day, so the caller has to load its own rates again afterwards. A refused period or an
 * empty result keeps this form open for another try.
 */
#include "registrations/U_TaxasPre.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_TaxasProcura.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

} // namespace

TF_TaxasPre::TF_TaxasPre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_TaxasPre"_s);
    setWindowTitle(u"TAXA"_s);

    GB_Periodo = ui::named(new QGroupBox(u"Período:"_s, this), "GB_Periodo");
    DateEdit1 = ui::named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = ui::named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    DateEdit1->clear();
    DateEdit2->clear();
    CheckBox1 = ui::named(new QCheckBox(GB_Periodo), "CheckBox1");
    CheckBox2 = ui::named(new QCheckBox(GB_Periodo), "CheckBox2");
    CheckBox3 = ui::named(new QCheckBox(GB_Periodo), "CheckBox3");
    CheckBox4 = ui::named(new QCheckBox(GB_Periodo), "CheckBox4");
    DispoePeriodo(GB_Periodo, u"De:"_s, DateEdit1, u"Até:"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    SB_Procura = ui::textButton(this, "SB_Procura", u"Iniciar Pesquisa"_s, u"Iniciar Pesquisa"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Procura);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Periodo);
    box->addLayout(botoes);

    // Links the four boxes to the two date edits, which therefore have to exist by now.
    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(SB_Procura, &QToolButton::clicked, this, ui::guard([this] { SB_ProcuraClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_TaxasPre::SB_ProcuraClick()
{
    setFocus();
    // An empty text means the period was accepted. On refusal the focus goes to the end date only
    // if the start parses and the end does not; if both parse but the range is refused, it goes to
    // the start.
    if (!ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty()) {
        // The message named the date at fault: the focus goes to it.
        const bool fimErrado = text::parseDate(DateEdit1->dateText()).isValid()
            && !text::parseDate(DateEdit2->dateText()).isValid();
        (fimErrado ? DateEdit2 : DateEdit1)->setFocus();
        return;
    }
    PesquisaPeriodo();
    db::Query& d = session().geral().qyTxDet;
    // Stops before the list is opened, so the user can change the period.
    if (d.isEmpty() || d.fieldByName(u"Tx_Codigo"_s).asInteger() <= 0) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    {
        TF_TaxasProcura procura(this);
        ui::showModal(procura);
    }
    // Reached once the list has closed, whatever its result was.
    done(Accepted);
}

// Both limits are included, so the same day in both edits finds that day's rates. The condition on
// Tx_Data also drops rates without a date row, although the join is an outer one; a rate without a
// currency row stays.
void TF_TaxasPre::PesquisaPeriodo()
{
    db::Query& d = session().geral().qyTxDet;
    d.close();
    d.SQL = QStringList{u"SELECT * from A_TaxasDet"_s, u"LEFT OUTER JOIN A_Taxas ON TxDt_CodTaxa = Tx_Codigo"_s,
                        u"LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
                        u"where Tx_Data >= :pp1 and Tx_Data <= :pp2"_s, u"Order by Tx_Data, Mo_Sigla"_s};
    d.paramByName(u"pp1"_s).setAsDate(DateEdit1->value());
    d.paramByName(u"pp2"_s).setAsDate(DateEdit2->value());
    d.open();
}

void TF_TaxasPre::SB_FecharClick()
{
    done(Rejected);
}
