#include "results/U_ServCusto_Relat.h"

#include "periodo/RodapePeriodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Serv.h"
#include "processes/U_Reserva.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kColunaFinaliza = 4;

// The editor's caption and the title of its process box by the kind.
QString TituloReservaCusto(const QString& tipo)
{
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s) + u" - "_s + Tr(u"Lançamento"_s);
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s) + u" - "_s + Tr(u"Lançamento"_s);
    return {};
}

QString TituloGBServCusto(const QString& tipo)
{
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s);
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    if (tipo == u"truck"_s)
        return u"Trucking"_s;
    return {};
}

} // namespace

TF_ServCusto_Relat::TF_ServCusto_Relat(QWidget* owner) : ui::Form(owner, "F_ServCusto_Relat", u"Custos"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        bool data;
    } colunas[] = {
        {"Sv_Data", "Inclusão", 70, true},          {"Sv_Referencia", "Referência", 81, false},
        {"Sv_NrConhecimento", "Número", 140, false}, {"Sv_ClienteFanta", "Cliente", 145, false},
        {"Sv_Finaliza", "Finaliza", 100, true},     {"Sv_OrigemNome", "Origem", 174, false},
    };
    std::vector<ui::GridColumn> grade;
    for (const auto& c : colunas)
        grade.push_back(ui::gridColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura,
                                       c.data ? u"dd/MM/yyyy"_s : QString()));
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&session().truck().DS_Pesq);

    Ed_Data = named(new QLineEdit(this), "Ed_Data");
    Ed_Data->hide();
    SB_Master = ui::textButton(this, "SB_Master", u"Visualiza"_s, u"Visualiza o House selecionado"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    GB_Quant = relatorio::MontaRodapeLista(this, "GB_Quant", u"Reserva"_s, SB_Master, ProgressBar1);
    resize(860, 480);

    connect(SB_Master, &QToolButton::clicked, this, ui::guard([this] { SB_MasterClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1});
    registerTexts();
}

TF_ServCusto_Relat::~TF_ServCusto_Relat()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_ServCusto_Relat::FormShow()
{
    db::Query& q = session().truck().qyPesq;
    if (q.active())
        q.first();
    DBGrid1->model()->setHeaderData(kColunaFinaliza, Qt::Horizontal, Tr(u"Finaliza"_s) + u" (OPE)"_s);
}

void TF_ServCusto_Relat::SB_MasterClick()
{
    db::Query& lista = session().truck().qyPesq;
    const QVariant codigo = db::currentValue(lista, u"Sv_Codigo"_s);
    if (!codigo.isValid())
        return;
    const QString tipo = db::currentText(lista, u"Sv_TipoParam"_s);
    AbreServ(codigo.toInt());
    // The editor's caption and its process box are titled apart.
    MostraReserva(this, tipo, TituloReservaCusto(tipo), {}, TituloGBServCusto(tipo));
    session().serv().qyServ.close();
}

void TF_ServCusto_Relat::SB_ExcelClick()
{
    // The Excel output of a report screen is under right 21.
    if (!TemNivel(u"21"_s))
        return;
    if (!plperiodo::ConfereMoedasLote(MD))
        return;
    db::Query& q = session().truck().qyPesq;
    // However the options end, the button and the grid come back.
    const excel::ListExport solta({SB_Excel, nullptr, DBGrid1, &q, excel::RowAfter::First});
    q.first();
    TF_ServCusto_RelatExcel opcoes(this);
    opcoes.setWindowTitle(windowTitle());
    opcoes.L_De->setText(L_De->text());
    opcoes.L_Ate->setText(L_Ate->text());
    opcoes.L_Qte->setText(QString::number(relatorio::QuantidadeEntregue(q, EdQte)));
    opcoes.Ed_pp1->setText(L_pp1->text());
    opcoes.Ed_pp2->setText(L_pp2->text());
    opcoes.CB_Opcao->setEnabled(Ed_Data->text() == u"2"_s);
    ui::showModal(opcoes);
}

void TF_ServCusto_Relat::SB_FecharClick()
{
    close();
}
