unit Customers;

interface

uses
  WinTypes, WinProcs, Classes, Graphics, Controls, Forms, Dialogs,
  DB, DBTables, Grids, DBGrids, StdCtrls, Buttons;

const
  MaxCustomers = 5000;
  CompanyName = 'The Corner Shop';

type
  TCustomerForm = class(TForm)
    CustomerTable: TTable;
    CustomerSource: TDataSource;
    CustomerGrid: TDBGrid;
    HintLabel: TLabel;
    CloseButton: TBitBtn;
    NotesMemo: TMemo;
    procedure CloseButtonClick(Sender: TObject);
  private
    { Private declarations }
  public
    procedure ShowBalance(var Total: Currency);
  end;

var
  CustomerForm: TCustomerForm;

implementation

{$R *.DFM}

procedure TCustomerForm.CloseButtonClick(Sender: TObject);
begin
  Close;
end;

procedure TCustomerForm.ShowBalance(var Total: Currency);
var
  Count: Integer;
begin
  Total := 0;
  Count := 0;
  CustomerTable.First;
  while not CustomerTable.EOF do
  begin
    Total := Total + CustomerTable.FieldByName('Balance').AsCurrency;
    Inc(Count);
    CustomerTable.Next;
  end;
  ShowMessage(Format('%d customers owe %m', [Count, Total]));
end;

end.
