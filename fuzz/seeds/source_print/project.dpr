program FUZZ;
uses
  Forms,
  Self in 'FUZZ.DPR' {Form1},
  Missing in 'NOWHERE.PAS';
{$R *.RES}
begin
  Application.Run;
end.
