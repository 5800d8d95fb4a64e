/*
 * Lays out and fills the one-page collection and delivery request. The constructor places frames
 * and captions and, through linha, records for each value label the column it shows; it reads no
 * client or waybill data. MontaSolicitacao then walks those lists: the three party lists become
 * SELECTs on Cliente, and the Pedido list takes its texts from the editor. Since the lists drive
 * both the query and the filling, a value added with linha needs no further code. The waybill and
 * house queries must stand on the wanted records beforehand.
 */
#include "trucking/U_SolColEntPDF.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckConheNac.h"

#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using report::Align;

// Positions are relative to the band: left places the caption, valorLeft and largura the value.
// With legenda null, left is not used, so such entries pass 0.
struct Item {
    const char* legenda; // nullptr: no caption before the value
    const char* coluna;
    double left, valorLeft, largura;
};

// One line of a block: captions and the value labels bound to their columns.
void linha(report::Band& b, double top, TF_SolColEntPDF::Campos& campos, std::initializer_list<Item> itens)
{
    for (const Item& i : itens) {
        if (i.legenda)
            b.caption(i.left, top + 1, QString::fromUtf8(i.legenda)).font(8, true);
        report::Label& l = b.label(i.valorLeft, top, QString(), Align::Left, i.largura).fixedBox(i.largura).font(9);
        // The pair keeps the label's address and a copy of the column name. The name passed in may
        // therefore be a short-lived buffer, but the report that holds the label must live as long
        // as the list.
        campos.emplace_back(&l, QLatin1String(i.coluna));
    }
}

// The sender or recipient block: name, address and district, city, state and postcode.
void blocoParte(report::Band& b, double top, const char* titulo, TF_SolColEntPDF::Campos& campos)
{
    // top is the upper edge of the frame. For a frame at 136 the three rows fall at 140, 156 and
    // 172, inside its height of 56.
    linha(b, top + 4, campos, {{titulo, "Cl_Nome", 4, 110, 600}});
    linha(b, top + 20, campos, {{"Endereço", "Cl_End", 4, 110, 380}, {"Bairro:", "Cl_Bairro", 500, 550, 160}});
    linha(b, top + 36, campos,
          {{"Cidade", "Cl_Cid", 4, 110, 250}, {"U.F.:", "Cl_Est", 370, 405, 40}, {"CEP:", "Cl_Cep", 500, 550, 160}});
}

QString colunasCliente(const TF_SolColEntPDF::Campos& campos)
{
    // Built from the labels themselves, so the SELECT and the values shown cannot drift apart.
    QStringList c;
    for (const auto& [label, coluna] : campos)
        c << coluna;
    return c.join(u", "_s);
}

// One party's client row into its block; a code without client leaves it empty.
void preencheParte(TF_SolColEntPDF::Campos& campos, int codigo)
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT"_s, colunasCliente(campos), u"from Cliente where Cl_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    const db::CloseOnExit fecha(q);
    for (const auto& [label, coluna] : campos)
        label->text = db::currentText(q, coluna);
}

} // namespace

// Cabecalho is built from a band of RLReport1, so RLReport1 must stay declared before it in the
// class: members are constructed in the order of their declaration.
TF_SolColEntPDF::TF_SolColEntPDF() : Cabecalho(RLReport1.columnHeader(99))
{
    RLReport1.title = u"Solicitação Coleta/Entrega"_s;
    Cabecalho.RL_End3->visible = false;
    report::Band& b = RLReport1.detail(560);
    const double w = RLReport1.bandWidth();

    PDF_Titulo = &b.label(0, 0, QString(), Align::Center, w).fixedBox(w).font(12, true);
    RLL_Nr = &b.label(w - 180, 0, QString(), Align::Right, 180).fixedBox(180).font(11, true);
    RLL_Data = &b.label(0, 22, QString(), Align::Right, w).fixedBox(w).font(9);

    // The client of the company party.
    b.frame(0, 44, w, 88);
    linha(b, 48, Cliente, {{"Cliente", "Cl_Nome", 4, 110, 600}});
    linha(b, 64, Cliente, {{"Endereço", "Cl_End", 4, 110, 380}, {"Bairro", "Cl_Bairro", 500, 550, 160}});
    linha(b, 80, Cliente,
          {{"Cidade", "Cl_Cid", 4, 110, 250}, {"U.F.:", "Cl_Est", 370, 405, 40}, {"CEP", "Cl_Cep", 500, 550, 160}});
    // Caption for the Cl_CGC value beside it. Its text is empty here because MontaSolicitacao
    // takes it from the session constants.
    RLL_CNPJ = &b.label(4, 97, QString()).font(8, true);
    linha(b, 96, Cliente, {{nullptr, "Cl_CGC", 0, 110, 250}, {"I.E.:", "Cl_Inscricao", 370, 405, 200}});
    linha(b, 112, Cliente, {{"Contato:", "Cl_ContExpo", 4, 110, 250}, {"Fone/Fax:", "Cl_FoneExpo", 370, 430, 280}});

    // The sender and the collection, the recipient and the delivery.
    auto local = [&](double top, const char* lugar, const char* data, const char* hora, size_t primeira) {
        // Called with primeira 0 for the collection and 3 for the delivery, so the captions land
        // in Legendas 0 to 2 and 3 to 5.
        b.frame(0, top, w, 38);
        // The place on the first line, the date and the hour on the second.
        const std::pair<double, double> onde[3] = {{4, top + 5}, {4, top + 21}, {370, top + 21}};
        for (size_t i = 0; i < 3; ++i)
            Legendas[primeira + i] = &b.label(onde[i].first, onde[i].second, QString()).font(8, true);
        linha(b, top + 4, Pedido, {{nullptr, lugar, 0, 160, 540}});
        linha(b, top + 20, Pedido, {{nullptr, data, 0, 160, 150}, {nullptr, hora, 0, 500, 100}});
    };
    b.frame(0, 136, w, 56);
    blocoParte(b, 136, "Remetente", Remetente);
    local(196, "Tchn_C_Coleta", "Tchn_Col_Data", "Tchn_Col_Hora", 0);
    b.frame(0, 240, w, 56);
    blocoParte(b, 240, "Destinatário:", Destinatario);
    local(300, "Tchn_C_Entrega", "Tchn_Ent_Data", "Tchn_Ent_Hora", 3);

    // The goods, the references and the observations.
    b.frame(0, 344, w, 40);
    const std::pair<const char*, const char*> mercadoria[] = {
        {"Nota Fiscal", "Tchn_C_NF"}, {"Conhecimento", "Tchn_MawbAwb"}, {"Volume", "Tchn_C_Volume"},
        {"Peso (KG) M3 ouL:", "Tchn_C_Kls"}, {"Valor", "Tchn_C_Valor"}, {"Dimensões", "Tchn_Dimensao"}};
    // Six equal columns. On a band 720 wide each takes 120, so the third (i = 2) starts at 4 + 240
    // = 244 and its value is 112 wide, which leaves a gap of 8 before the next.
    const double coluna = w / 6;
    for (size_t i = 0; i < std::size(mercadoria); ++i) {
        const double x = 4 + coluna * double(i);
        b.caption(x, 348, QString::fromUtf8(mercadoria[i].first)).font(8, true);
        linha(b, 364, Pedido, {{nullptr, mercadoria[i].second, 0, x, coluna - 8}});
    }
    b.frame(0, 388, w, 56);
    linha(b, 392, Pedido, {{"Referência:", "Tchn_C_REF", 4, 140, 560}});
    linha(b, 408, Pedido, {{"Mercadoria:", "Tchn_C_Marcas", 4, 140, 560}});
    linha(b, 424, Pedido, {{"Tipo de Embalagem:", "Tchn_C_Especie", 4, 140, 560}});
    b.frame(0, 448, w, 84);
    b.caption(4, 452, u"Observação:"_s).font(8, true);
    for (int i = 1; i <= 4; ++i) {
        // i = 1 gives Tchn_CE_Obs1 at 468 and i = 4 gives Tchn_CE_Obs4 at 516, within the frame
        // that ends at 532. linha copies the name, so obs may die at the end of each turn.
        const QByteArray obs = "Tchn_CE_Obs" + QByteArray::number(i);
        linha(b, 452 + 16 * i, Pedido, {{nullptr, obs.constData(), 0, 110, 600}});
    }
}

void MontaSolicitacao(TF_TruckConheNac& editor, TF_SolColEntPDF& pdf)
{
    TF_Constantes& c = session().constantes();
    db::Query& conhecimento = session().truck().qyTrHoNac;
    db::Query& house = session().serv().qyServ;
    pdf.RLL_CNPJ->text = c.EdLoc_CNPJ;
    // Must keep the order of Legendas, because the loop below pairs the two by index.
    const QLabel* const rotulos[6] = {editor.L_Loc_Col, editor.L_Dt_Col, editor.L_Hr_Col,
                                      editor.L_Loc_Ent, editor.L_Dt_Ent, editor.L_Hr_Ent};
    for (size_t i = 0; i < pdf.Legendas.size(); ++i)
        pdf.Legendas[i]->text = rotulos[i]->text();
    pdf.Cabecalho.fill();
    // Comes before HojeServidor is read, so that the request carries the server's current date.
    PegaDataServidor();
    const QDate hoje = c.HojeServidor;
    pdf.RLL_Data->text = text::placeAndDate(db::currentText(house, u"Sv_FilialNome"_s),
                                            QString::number(hoje.day()) + u"  "_s + text::monthName(hoje, PegaIdioma())
                                                + u"  "_s + QString::number(hoje.year()),
                                            u"  "_s);
    pdf.PDF_Titulo->text = editor.PageControl1->tabText(editor.PageControl1->indexOf(editor.SP_ColEnt));
    pdf.RLL_Nr->text = u"Nr.  "_s + db::currentText(house, u"Sv_Referencia"_s);
    preencheParte(pdf.Cliente, db::currentValue(conhecimento, u"Tchn_Emp_Cod"_s).toInt());
    preencheParte(pdf.Remetente, db::currentValue(conhecimento, u"Tchn_Rem_Cod"_s).toInt());
    preencheParte(pdf.Destinatario, db::currentValue(conhecimento, u"Tchn_Des_Cod"_s).toInt());
    // Taken from the editor and not from the waybill query, unlike the party codes just above, so
    // text typed but not yet saved is printed too.
    for (const auto& [label, coluna] : pdf.Pedido)
        label->text = editor.TextoPedido(coluna);
}
