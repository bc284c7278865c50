program Shop;

uses
  Forms,
  Pricing in 'Pricing.pas',
  Customers in 'Customers.pas' {CustomerForm};

{$R *.RES}

begin
  Application.CreateForm(TCustomerForm, CustomerForm);
  Application.Run;
end.
