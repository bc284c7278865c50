program project1;

{$mode objfpc}{$H+}

uses
  Interfaces, Forms, Unit1, Unit2;

{$R *.res}

begin
  Application.Initialize;
  Application.CreateForm(TForm1, Form1);
  Application.Run;
end.
