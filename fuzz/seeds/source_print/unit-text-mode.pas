4unit FUZZ;
{ A unit with every kind of line the scan and the renderer look at }
interface
uses SysUtils, Classes;
const
  Limit = 10; Name = 'record';
type
  TPoint = record
    X, Y: Integer;
  end;
  TShape =
    record A: Byte; end;
var
  Count: Integer; (* counted *)
  Names: array[0..9] of string;
procedure Show(const S: string);
implementation
{$R *.DFM}
procedure Show(const S: string);
var I: Integer;
begin
  for I := 0 to Limit do
    if S <> '' then Count := Count + 1; // comment
end;
function Twice(X: Integer): Integer;
begin Result := X * 2 { open comment
  still open } end;
end.
