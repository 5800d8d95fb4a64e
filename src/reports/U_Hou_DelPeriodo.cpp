#include "reports/U_Hou_DelPeriodo.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "reports/U_Hou_DelVisualiza.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// The columns the workbook writes beyond the list's seven.
const QStringList& CamposPlanilhaDeletados()
{
    static const QStringList campos = {u"Sv_Descricao"_s, u"Sv_VendNome"_s,  u"Sv_CustNome"_s, u"Sv_ClienteRef"_s,
                                       u"Sv_ClienteContato"_s, u"Sv_Peso"_s, u"Sv_Cubagem"_s,  u"Sv_TipoCarga"_s,
                                       u"Sv_Del_Usu"_s,   u"Sv_Del_Hora"_s};
    return campos;
}

Descricao MontaDescricaoDeletados()
{
    Descricao d;
    d.titulo = u"Houses - Registro Deletado"_s;
    d.tituloLista = u"Relatório de Houses - Registro Deletado"_s;
    d.contados = u"Houses"_s;
    d.tipo = u"truck"_s;
    d.base = {u"SELECT Sv_Codigo,"_s,          u"Sv_Data, Sv_Del_RefMaster,"_s, u"Sv_Referencia, Sv_NrConhecimento,"_s,
              u"Sv_ClienteFanta, Sv_Del_Data"_s, u"from S_ServicoDel"_s,     u"WHERE Sv_Codigo > 0"_s,
              u"and Sv_TipoParam = :Tp"_s};
    d.datas = {{u"Inclusão"_s, PeriodoHouse(u"Sv_Data"_s)},
               {u"Finalização"_s, PeriodoHouse(u"Sv_Finaliza"_s)},
               {u"Deletar"_s, PeriodoHouse(u"Sv_Del_Data"_s)}};
    // The copy keeps the key of the house's destination row, which stays
    // with its master: "Destino" is that row's port, as for the houses.
    d.opcoes = OpcoesHouses({u"Período"_s, u"Destino"_s, u"Cliente"_s, u"Ref. Cliente"_s, u"Vendedor"_s,
                             u"Customer"_s, u"Despachante"_s, u"Exportador"_s, u"Importador"_s, u"Cliente Fatura"_s,
                             u"Responsável Merc"_s, u"Usuário Depósito"_s});
    d.ordens = OrdensHouses({u"Destino"_s, u"Cliente"_s, u"Vendedor"_s, u"Customer"_s});
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 80, true},
               {u"Sv_Del_RefMaster"_s, u"Ref. Master"_s, 90, false},
               {u"Sv_Referencia"_s, u"Ref. House"_s, 90, false},
               {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 120, false},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 200, false},
               {u"Sv_Del_Data"_s, u"Exclusão"_s, 80, true}};
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    d.campoAbrir = u"Sv_Codigo"_s;
    d.abre = [](QWidget* lista, int codigo) { AbreHouseDeletado(*lista, codigo); };
    d.externa = false;
    // The rest of each listed copy, read for each batch of the export's rows.
    d.chaveLinha = u"Sv_Codigo"_s;
    d.complementos = {{{u"SELECT * from S_ServicoDel"_s, u"WHERE Sv_Codigo IN (:lista)"_s},
                       u"Sv_Codigo"_s,
                       CamposPlanilhaDeletados()}};
    return d;
}

} // namespace

const Descricao& DescricaoHousesDeletados()
{
    static const Descricao d = MontaDescricaoDeletados();
    return d;
}

} // namespace relatorio

TF_Hou_DelPeriodoPre::TF_Hou_DelPeriodoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoHousesDeletados(), "F_Hou_DelPeriodoPre", owner)
{
}

void TF_Hou_DelPeriodoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    setWindowTitle(u"Houses - "_s + Tr(u"Registro Deletado"_s));
    RG_Opcao->item(9)->setText(Tr(u"Cliente"_s) + u" "_s + Tr(u"Fatura"_s));
    static const char* const kResponsavelDel[] = {"Responsável Merc", "Responsible Merc", "Responsable Merc"};
    RG_Opcao->item(10)->setText(QString::fromUtf8(kResponsavelDel[qBound(1, PegaIdioma(), 3) - 1]));
    RG_Opcao->item(11)->setText(Tr(u"Usuário"_s) + u" "_s + Tr(u"Depósito"_s));
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_Hou_DelPeriodoPre::NovaLista()
{
    return std::make_unique<TF_Hou_DelPeriodo>(this);
}

void TF_Hou_DelPeriodoPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.L_pp1->setText(Tr(u"Data"_s) + u":  "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u":  "_s + RG_Opcao->itemText(e.opcao));
}

TF_Hou_DelPeriodo::TF_Hou_DelPeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoHousesDeletados(), "F_Hou_DelPeriodo", QString(), owner)
{
    SB_House = SB_Abrir;
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    layout()->addWidget(ProgressBar1);
}

void TF_Hou_DelPeriodo::FormShow()
{
    setWindowTitle(Tr(u"Relatório de Houses"_s) + u" - "_s + Tr(u"Registro Deletado"_s));
    TF_RelatorioLista::FormShow();
}

void TF_Hou_DelPeriodo::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = descricao().consulta();
    // However the export ends, the button, the grid, the bar and the first row come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(EdQte->text().toInt());
        const QStringList& lidos = descricao().complementos.at(0).campos;
        const QSet<QString> campos(lidos.begin(), lidos.end());
        // The rows through a pass of their own: the list keeps what it has read.
        db::ListPass lista(q);
        relatorio::ComplementosDaPassagem copia(descricao(), campos);
        excel::Workbook book;
        excel::Sheet& s = book.activeSheet();
        {
            TF_Endereco endereco;
            s.cell(1, 1).setValue(endereco.EdRazao);
        }
        s.cell(2, 1).setValue(u"House Deletado: "_s + L_Qte->text());
        const QString titulos[] = {Tr(u"Inclusão"_s), Tr(u"Ref. House"_s), Tr(u"Conhecimento"_s), Tr(u"Descrição"_s),
                                   Tr(u"Vendedor"_s),  Tr(u"Customer"_s),   Tr(u"Cliente"_s),
                                   Tr(u"Cliente"_s) + u" Ref."_s,            Tr(u"Contato"_s),   Tr(u"Peso"_s),
                                   Tr(u"Cubagem"_s),   Tr(u"Tipo Carga"_s), Tr(u"Deletar"_s),     Tr(u"Deletar"_s),
                                   Tr(u"Deletar"_s)};
        int col = 0;
        for (const QString& t : titulos)
            s.cell(4, ++col).setValue(t);
        int linha = 4;
        static const QHash<QString, QVariant> vazio;
        for (lista.first(); !lista.eof(); lista.next()) {
            ++linha;
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            const QHash<QString, QVariant>* r = copia.linha(lista);
            const relatorio::LinhaExcel l(lista, r ? r : &vazio);
            excel::Range a = s.cell(linha, 1).setNumberFormat(MascaraExcelData());
            a.setHorizontalAlignment(3);
            if (relatorio::DataPreenchida(l.valor(u"Sv_Data"_s)))
                a.setValue(relatorio::DataDoValor(l.valor(u"Sv_Data"_s)));
            const char* const textos[] = {"Sv_Referencia", "Sv_NrConhecimento", "Sv_Descricao", "Sv_VendNome",
                                          "Sv_CustNome",   "Sv_ClienteFanta",   "Sv_ClienteRef", "Sv_ClienteContato"};
            int c = 1;
            for (const char* t : textos)
                s.cell(linha, ++c).setNumberFormat(u"@"_s).setValue(l.texto(QString::fromLatin1(t)));
            for (const char* t : {"Sv_Peso", "Sv_Cubagem"}) {
                excel::Range n = s.cell(linha, ++c).setNumberFormat(MascaraExcelTresCasas());
                const double v = l.valor(QString::fromLatin1(t)).toDouble();
                if (v > 0)
                    n.setValue(v);
            }
            excel::Range carga = s.cell(linha, ++c).setNumberFormat(u"@"_s);
            carga.setHorizontalAlignment(3);
            carga.setValue(l.texto(u"Sv_TipoCarga"_s));
            s.cell(linha, ++c).setNumberFormat(u"@"_s).setValue(l.texto(u"Sv_Del_Usu"_s));
            excel::Range data = s.cell(linha, ++c).setNumberFormat(MascaraExcelData());
            if (relatorio::DataPreenchida(l.valor(u"Sv_Del_Data"_s)))
                data.setValue(relatorio::DataDoValor(l.valor(u"Sv_Del_Data"_s)));
            excel::Range hora = s.cell(linha, ++c).setNumberFormat(u"HH:MM:SS"_s);
            const QTime t = relatorio::HoraDoValor(l.valor(u"Sv_Del_Hora"_s));
            if (t.isValid() && t > QTime(0, 0))
                hora.setValue(t.msecsSinceStartOfDay() / 86400000.0);
        }
        excel::styleList(s, s.range(1, 1, 2, 2), s.range(4, 1, 4, 26), linha + 1);
        ProgressBar1->setValue(0);
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void registraTelasHousesDeletados()
{
    registerScreen<TF_Hou_DelPeriodoPre>("TF_Hou_DelPeriodoPre");
}
