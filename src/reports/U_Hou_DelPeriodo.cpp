/*
 * Describes a period report over the deleted-house rows of S_ServicoDel as data and lets the
 * shared report forms run it. One static description feeds both the filter form and the list form,
 * carrying the query text, date and option choices, grid columns and the handler that opens a row.
 * The filter creates the list through NovaLista and labels it through DescreveFiltro. From the
 * list, the Excel button makes a separate pass over the same query and streams each row into a
 * workbook. Grid, query text and sheet share column names, so a renamed column must change in each
 * of them.
 */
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

Descricao MontaDescricaoDeletados()
{
    Descricao d;
    d.titulo = u"Houses - Registro Deletado"_s;
    d.tituloLista = u"Relatório de Houses - Registro Deletado"_s;
    d.contados = u"Houses"_s;
    d.tipo = u"truck"_s;
    // The list reads the columns its workbook writes beside those it shows:
    // the export walks the list's own statement once, with nothing to look
    // up beside it.
    d.base = {u"SELECT Sv_Codigo,"_s,
              u"Sv_Data, Sv_Del_RefMaster,"_s,
              u"Sv_Referencia, Sv_NrConhecimento,"_s,
              u"Sv_ClienteFanta, Sv_Del_Data,"_s,
              u"Sv_Descricao, Sv_VendNome, Sv_CustNome, Sv_ClienteRef, Sv_ClienteContato,"_s,
              u"Sv_Peso, Sv_Cubagem, Sv_TipoCarga, Sv_Del_Usu, Sv_Del_Hora"_s,
              u"from S_ServicoDel"_s,
              u"WHERE Sv_Codigo > 0"_s,
              u"and Sv_TipoParam = :Tp"_s};
    // Each label pairs with the column its period filters. Sv_Finaliza is only filtered on, so the
    // SELECT above does not need to carry it.
    d.datas = {{u"Inclusão"_s, PeriodoHouse(u"Sv_Data"_s)},
               {u"Finalização"_s, PeriodoHouse(u"Sv_Finaliza"_s)},
               {u"Deletar"_s, PeriodoHouse(u"Sv_Del_Data"_s)}};
    // The copy keeps the key of the house's destination row, which stays
    // with its master: "Destino" is that row's port, as for the houses.
    d.opcoes = OpcoesHouses({u"Período"_s, u"Destino"_s, u"Cliente"_s, u"Ref. Cliente"_s, u"Vendedor"_s,
                             u"Customer"_s, u"Despachante"_s, u"Exportador"_s, u"Importador"_s, u"Cliente Fatura"_s,
                             u"Responsável Merc"_s, u"Usuário Depósito"_s});
    d.ordens = OrdensHouses({u"Destino"_s, u"Cliente"_s, u"Vendedor"_s, u"Customer"_s});
    // The fields named here have to be among the columns d.base selects.
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 80, true},
               {u"Sv_Del_RefMaster"_s, u"Ref. Master"_s, 90, false},
               {u"Sv_Referencia"_s, u"Ref. House"_s, 90, false},
               {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 120, false},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 200, false},
               {u"Sv_Del_Data"_s, u"Exclusão"_s, 80, true}};
    // The query and its data source are looked up in the session on every call, so the static
    // description holds no reference to them.
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    // Sv_Codigo is selected but not shown in the grid; it identifies the row handed to d.abre.
    d.campoAbrir = u"Sv_Codigo"_s;
    d.abre = [](QWidget* lista, int codigo) { AbreHouseDeletado(*lista, codigo); };
    d.externa = false;
    // The key PostgreSQL's first page sorts alone.
    d.chaveLinha = u"Sv_Codigo"_s;
    return d;
}

} // namespace

const Descricao& DescricaoHousesDeletados()
{
    // Built on the first call and kept until the program ends, so the reference given to both
    // forms' constructors stays valid.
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
    // Items are addressed by position: 9, 10 and 11 are the last three labels given to
    // OpcoesHouses. Inserting or reordering an option there means changing these indexes too.
    RG_Opcao->item(9)->setText(Tr(u"Cliente"_s) + u" "_s + Tr(u"Fatura"_s));
    static const char* const kResponsavelDel[] = {"Responsável Merc", "Responsible Merc", "Responsable Merc"};
    // The language number is clamped to 1 to 3 and then made zero-based: 0 or 1 reads the first
    // text, 3 or 7 the third, so an unexpected number cannot index outside the array.
    RG_Opcao->item(10)->setText(QString::fromUtf8(kResponsavelDel[qBound(1, PegaIdioma(), 3) - 1]));
    RG_Opcao->item(11)->setText(Tr(u"Usuário"_s) + u" "_s + Tr(u"Depósito"_s));
}

// The caller owns the new list through the pointer, with this filter form passed as its owner
// widget.
std::unique_ptr<relatorio::TF_RelatorioLista> TF_Hou_DelPeriodoPre::NovaLista()
{
    return std::make_unique<TF_Hou_DelPeriodo>(this);
}

// The captions come from the radio items' current text, so an option renamed in FormShow appears
// in the list under its translated name.
void TF_Hou_DelPeriodoPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.L_pp1->setText(Tr(u"Data"_s) + u":  "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u":  "_s + RG_Opcao->itemText(e.opcao));
}

TF_Hou_DelPeriodo::TF_Hou_DelPeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoHousesDeletados(), "F_Hou_DelPeriodo", QString(), owner)
{
    // A second name for the inherited button, not another widget.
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
    // Leaves before the export helper exists, so a refusal changes nothing on the form.
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = descricao().consulta();
    // However the export ends, the button, the grid, the bar and the first row come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(EdQte->text().toInt());
        // The rows go to the file as they are written: a year of deletions
        // never stays in memory.
        excel::Workbook book;
        // Streaming has to be on before MontaPlanilha writes its first cell.
        book.stream(session().settings());
        MontaPlanilha(book.activeSheet());
        // Reached only once the sheet is complete; an exception before this leaves the previous
        // file name in place.
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void TF_Hou_DelPeriodo::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass lista(descricao().consulta());
    {
        // The scope destroys the address form as soon as the company name is read, before the rows
        // are walked.
        TF_Endereco endereco;
        s.cell(1, 1).setValue(endereco.EdRazao);
    }
    s.cell(2, 1).setValue(u"House Deletado: "_s + L_Qte->text());
    // The fifteen titles follow the order in which the loop writes its cells: date, eight texts,
    // two measures, cargo type, then user, date and time of deletion under the same word.
    const QString titulos[] = {Tr(u"Inclusão"_s), Tr(u"Ref. House"_s), Tr(u"Conhecimento"_s), Tr(u"Descrição"_s),
                               Tr(u"Vendedor"_s),  Tr(u"Customer"_s),   Tr(u"Cliente"_s),
                               Tr(u"Cliente"_s) + u" Ref."_s,            Tr(u"Contato"_s),   Tr(u"Peso"_s),
                               Tr(u"Cubagem"_s),   Tr(u"Tipo Carga"_s), Tr(u"Deletar"_s),     Tr(u"Deletar"_s),
                               Tr(u"Deletar"_s)};
    int col = 0;
    for (const QString& t : titulos)
        s.cell(4, ++col).setValue(t);
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range colunas = s.range(4, 1, 4, 26);
    excel::styleListHead(s.range(1, 1, 2, 2), colunas);
    s.fitFrom(4);
    // Column positions are resolved once here, so the loop reads by index without searching names
    // on each row.
    const auto campo = [&](const char* nome) { return lista.fieldIndex(QLatin1String(nome)); };
    const int textos[] = {campo("Sv_Referencia"), campo("Sv_NrConhecimento"), campo("Sv_Descricao"),
                          campo("Sv_VendNome"),   campo("Sv_CustNome"),       campo("Sv_ClienteFanta"),
                          campo("Sv_ClienteRef"), campo("Sv_ClienteContato")};
    const int medidas[] = {campo("Sv_Peso"), campo("Sv_Cubagem")};
    const int inclusao = campo("Sv_Data"), carga = campo("Sv_TipoCarga"), usuario = campo("Sv_Del_Usu"),
              apagada = campo("Sv_Del_Data"), hora = campo("Sv_Del_Hora");
    const auto valor = [&](int i) {
        const db::Field f = lista.field(i);
        return f.isNull() ? QVariant() : f.value();
    };
    const QString data = MascaraExcelData(), tresCasas = MascaraExcelTresCasas();
    // Starts on the title row and is raised before writing, so the first record lands on row 5.
    int linha = 4;
    for (lista.first(); !lista.eof(); lista.next()) {
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        excel::Range a = s.cell(linha, 1).setNumberFormat(data);
        a.setHorizontalAlignment(3);
        if (const QVariant v = valor(inclusao); relatorio::DataPreenchida(v))
            a.setValue(relatorio::DataDoValor(v));
        int c = 1;
        // The text format keeps a reference such as 00120 from being shown as a number.
        for (const int t : textos)
            s.cell(linha, ++c).setNumberFormat(u"@"_s).setValue(lista.field(t).asString());
        for (const int m : medidas) {
            excel::Range n = s.cell(linha, ++c).setNumberFormat(tresCasas);
            const double v = valor(m).toDouble();
            // Zero and negative measures leave the cell formatted but blank.
            if (v > 0)
                n.setValue(v);
        }
        excel::Range tipo = s.cell(linha, ++c).setNumberFormat(u"@"_s);
        tipo.setHorizontalAlignment(3);
        tipo.setValue(lista.field(carga).asString());
        s.cell(linha, ++c).setNumberFormat(u"@"_s).setValue(lista.field(usuario).asString());
        excel::Range del = s.cell(linha, ++c).setNumberFormat(data);
        if (const QVariant v = valor(apagada); relatorio::DataPreenchida(v))
            del.setValue(relatorio::DataDoValor(v));
        excel::Range quando = s.cell(linha, ++c).setNumberFormat(u"HH:MM:SS"_s);
        const QTime t = relatorio::HoraDoValor(valor(hora));
        // Excel holds a time as a fraction of a day: 18:00:00 is 64800000 ms, divided by 86400000
        // gives 0.75. Exact midnight counts as no time and stays blank.
        if (t.isValid() && t > QTime(0, 0))
            quando.setValue(t.msecsSinceStartOfDay() / 86400000.0);
        // Comes after the row's last cell, because a released row can no longer be changed.
        s.release(linha);
    }
    // Three records end at row 7 and pass 8; an empty list passes 5, just under the titles.
    excel::fitList(s, colunas, linha + 1);
    ProgressBar1->setValue(0);
}

void registraTelasHousesDeletados()
{
    // Only the filter is registered, since the list is created by NovaLista.
    registerScreen<TF_Hou_DelPeriodoPre>("TF_Hou_DelPeriodoPre");
}
