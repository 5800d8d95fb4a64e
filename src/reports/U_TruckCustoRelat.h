#pragma once
// Master costs per period: the trucking masters whose inclusion, departure
// or slot payment date falls in a period, on the period report frame. The
// filter TF_TruckCusto_RelatPre writes the search into TDM_Truck.qyPesq; its
// list TF_TruckCusto_Relat opens a master in the trucking editor and, under
// right 21 and with a local currency and a US dollar registered, the Excel
// options TF_TruckCusto_RelatExcel, which write each master's cost lines by
// line or by column.
#include "platform/db/Query.h"
#include "periodo/RelatorioFrame.h"
#include "periodo/ConceitosPeriodo.h"

#include <QDate>
#include <QHash>

#include <vector>

class QCheckBox;
class QGroupBox;

namespace relatorio {
// The master-cost report as the frame runs it.
const Descricao& DescricaoCustoMaster();
} // namespace relatorio

class TF_TruckCusto_RelatPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_TruckCusto_RelatPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Modal;

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};

class TF_TruckCusto_Relat : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_TruckCusto_Relat(QWidget* owner = nullptr);

    QToolButton* SB_Master;
    QLineEdit* Ed_Data; // the date kind's index: "2" is the payment date
    db::Query qyBusca;

    void SB_MasterClick() { SB_AbrirClick(); }
    // Right 21, then a local currency and a US dollar must be registered.
    void SB_ExcelClick() override;

private:
    // "Necessário Cadastrar Moeda <falta>" when no currency has `coluna` set.
    bool TemMoeda(const QString& coluna, const QString& falta);
};

namespace custoMaster {

// The open-ended rows of the masters of an export's pass over the list, by
// master in the order of their keys, read for each batch of its rows.
conceitos::Abertos LeLinhasAbertas();

} // namespace custoMaster

class TF_TruckCusto_RelatExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckCusto_RelatExcel(QWidget* owner = nullptr);

    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* Label1;
    QLabel* L_Qte;
    // The list's count as a number (hidden): L_Qte shows it grouped.
    QLineEdit* EdQte;
    QLineEdit* Ed_pp1;
    QLineEdit* Ed_pp2;
    QGroupBox* GroupBox2;
    QCheckBox *CB_IncHouse, *CB_RefMaster, *CB_DocNr, *CB_Origem, *CB_TermOri, *CB_Transp, *CB_Modal, *CB_Saida,
        *CB_Agente, *CB_FinalOPE, *CB_FinalFIN;
    QCheckBox* CB_Todos;
    QGroupBox* GroupBox1;
    QCheckBox* CB_Opcao;
    ui::RadioGroup* RG_Tipo;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void CB_TodosClick();
    void SB_ExcelClick();
    // The head, the titles and the masters of the list with their cost lines.
    void MontaPlanilha(excel::Sheet& s);

    // The master boxes in the order the sheet writes them.
    std::vector<QCheckBox*> CaixasMaster() const;

};

// Registers the filter and the Excel options the dispatcher and the list open by name.
void registraTelasCustoMaster();
